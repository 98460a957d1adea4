// A replay comes from a file or a share code anyone can hand over: no bytes and no text may crash the
// reader, and what it accepts must write back to the very same bytes (nothing is read loosely); a replay
// of an older format still read writes back as the current one, which reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Replay::Decoded d = Replay::Decode(bytes);
    if (d.ok()) {
        const std::string again = Replay::Encode(*d.record);
        const bool current = static_cast<uint8_t>(bytes[4]) == Replay::kFormatVersion;
        if (current && again != bytes) std::abort();
        const Replay::Decoded back = Replay::Decode(again);
        if (!back.ok() || Replay::Encode(*back.record) != again) std::abort();
    }
    if (!d.ok() && d.Describe().empty()) std::abort();
    // The same input as a share code.
    const Replay::Decoded c = Replay::FromShareCode(bytes);
    if (c.ok() && Replay::FromShareCode(Replay::ShareCode(*c.record)).record->seed != c.record->seed)
        std::abort();
    return 0;
}
