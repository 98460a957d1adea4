// WAV/OGG decoding of arbitrary bytes: a clip or a reason, never a crash.
#include <cstdint>
#include <span>

#include "engine/audio/clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = eng::DecodeClip(std::span<const uint8_t>(data, size), "fuzz");
    (void)r;
    return 0;
}
