#pragma once
// The UI reads text with the core's UTF-8 helpers (engine/core/utf8.h): the log and the dump use them too.
#include "engine/core/utf8.h"
