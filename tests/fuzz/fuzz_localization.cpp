// The localization table parser on arbitrary text: a table or a reason, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/localization_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LanguageDictionary langs;
    std::string why;
    auto r = Container::Localization::ParseLanguageList(
        std::string_view(reinterpret_cast<const char*>(data), size), langs, &why);
    (void)r;
    return 0;
}
