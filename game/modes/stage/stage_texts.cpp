#include "game/modes/stage/stage_texts.h"

#include "game/services/localization_manager.h"

namespace Stage::Texts {

std::string Get(std::string_view key) {
    // These texts stand on the screen whether or not the table is there: the key is the Korean text.
    // A table cell holds no line break, so a text of several lines is looked up line by line.
    auto* loc = Container::Localization::LocalizationManager::Instance();
    std::string out;
    size_t from = 0;
    for (;;) {
        const size_t end = key.find('\n', from);
        const std::string line(
            key.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        out += loc ? loc->GetText(line) : line;
        if (end == std::string_view::npos) break;
        out += '\n';
        from = end + 1;
    }
    return out;
}

std::string Get(std::string_view key, const std::string& arg) {
    std::string s = Get(key);
    const size_t at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, arg);
    return s;
}

}  // namespace Stage::Texts
