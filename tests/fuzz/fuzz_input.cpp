// The scripted input reader on arbitrary text: events or a line-numbered error, never a crash.
#include <cstdint>
#include <string_view>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = eng::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)r;
    return 0;
}
