/*
 * Turns locale codes into the English language names the game uses, and platform kinds into their
 * names. LanguageName lowercases its input, splits a combined code into language and region,
 * settles Chinese by region or script, and looks up everything else in a fixed table. The region
 * matters only for Chinese. A code without an entry gives "Unknown", which
 * DesktopServices::DeviceLanguage relies on to try the next locale.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/platform_services.h"

namespace eng {
namespace {

struct LanguageEntry {
    const char* code;
    const char* name;
};

// ISO 639-1 codes of the languages we name, sorted by code.
constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},   {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},     {"fa", "Persian"},   {"fi", "Finnish"},    {"fo", "Faroese"},
    {"fr", "French"},     {"he", "Hebrew"},    {"hi", "Hindi"},      {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"is", "Icelandic"}, {"it", "Italian"},    {"iw", "Hebrew"},
    {"ja", "Japanese"},   {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"ms", "Malay"},      {"nb", "Norwegian"}, {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sr", "SerboCroatian"},
    {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string LanguageName(std::string_view language, std::string_view countryOrScript) {
    // Accept "ko", "ko_KR", "ko-KR" and "ko_KR.UTF-8" alike.
    std::string lang = Lower(language);
    std::string region = Lower(countryOrScript);
    if (const size_t cut = lang.find_first_of("_-."); cut != std::string::npos) {
        // A region passed by the caller wins over one inside the code. "zh_TW.UTF-8" alone gives
        // region "tw.utf-8", cut to "tw" below; in "ko.UTF-8" the dot starts an encoding, so no
        // region is taken.
        if (region.empty() && lang[cut] != '.') region = lang.substr(cut + 1);
        lang.resize(cut);
    }
    if (const size_t dot = region.find_first_of(".@"); dot != std::string::npos) region.resize(dot);
    if (lang == "zh") {
        if (region == "hant" || region == "tw" || region == "hk" || region == "mo")
            return "ChineseTraditional";
        if (region == "hans" || region == "cn" || region == "sg") return "ChineseSimplified";
        return "Chinese";
    }
    for (const LanguageEntry& e : kLanguages) {
        // Compares the text, not the pointers, since lang is a std::string.
        if (lang == e.code) return e.name;
    }
    return "Unknown";
}

const char* PlatformKindName(PlatformKind kind) {
    // Without a default case, compilers that check enum switches can warn when a new kind is not
    // handled here; the return below covers values outside the enum.
    switch (kind) {
        case PlatformKind::Desktop:
            return "Desktop";
        case PlatformKind::Web:
            return "Web";
        case PlatformKind::Android:
            return "Android";
        case PlatformKind::IPhone:
            return "IPhone";
    }
    return "Desktop";
}

}  // namespace eng
