// The browser build compiles stb's TrueType rasteriser in (the desktop links Debian's -lstb).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
