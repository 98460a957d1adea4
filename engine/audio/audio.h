#pragma once
// Audio: clips (WAV, OGG) and sources on the sound card through OpenAL, or silent, all following the
// clock the engine advances each frame. AudioDevice is the device layer; AudioSystem plugs it into the
// engine; AudioSource and AudioClip are what game code and scene data use.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip.h"
