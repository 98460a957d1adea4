// The settings file reader must never crash on any bytes; what it accepts must survive a round trip.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = eng::Settings::Parse(text);
    if (parsed) {
        auto again = eng::Settings::Parse(eng::Settings::Serialize(*parsed));
        if (!again || *again != *parsed) std::abort();
    }
    return 0;
}
