// The browser build compiles stb's Vorbis decoder in (the desktop links Debian's -lstb).
#include <stb/stb_vorbis.h>
