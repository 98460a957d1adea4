#pragma once
// The platform module: the window and its GL ES 3 context (or an offscreen one), app services
// (language, network, URL, platform kind), HTTP GET and video playback.
#include "engine/platform/http_client.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/video_player.h"
#include "engine/platform/window.h"
