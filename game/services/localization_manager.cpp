#include "game/services/localization_manager.h"

#include "game/services/localization_config.h"
#include "game/services/localization_platform.h"
#include "game/services/localization_table.h"

namespace Container::Localization {
namespace {

/// Reads the copy of the table kept with the game into an empty `langs`. There is nothing earlier to
/// keep, so a torn line costs its own row only; every line left out is named with the file.
void ReadShippedTable(const std::string& tsv, LanguageDictionary& langs) {
    const std::string file = eng::Resources::Resolve(kTableResource);
    std::vector<std::string> skipped;
    std::string why;
    const TableParse result = ParseLanguageListSkippingShortLines(tsv, langs, skipped, &why);
    for (const std::string& reason : skipped)
        eng::Log::Error("LocalizationManager: " + file + ": " + reason + "; the line was skipped");
    if (result != TableParse::Complete)
        eng::Log::Error("LocalizationManager: " + file + " was read only in part (" +
                        std::to_string(langs.size()) + " keys): " + why);
}

}  // namespace

LocalizationManager::LocalizationManager() : langURL(kDefaultLangURL) {}

LocalizationManager* LocalizationManager::Instance() {
    // dynamic_cast: a handle left over from an earlier engine context must not pass for a manager.
    return dynamic_cast<LocalizationManager*>(eng::ResolveHandle(instance_));
}

void LocalizationManager::Awake() {
    if (auto* registered = Instance(); registered && registered != this) {
        refused_ = true;
        eng::Destroy(gameObject());
        return;
    }
    instance_ = id();
    if (Langs.empty()) {
        if (auto tsv = eng::Resources::LoadText(kTableResource)) ReadShippedTable(*tsv, Langs);
    }
}

void LocalizationManager::Start() {
    if (refused_) return;
    SetLanguage(DeviceLanguage());
}

void LocalizationManager::OnDestroy() {
    // A refused second manager must leave the first one registered.
    if (instance_ == id()) instance_ = {};
}

std::string Translate(std::string_view key, std::string_view missing) {
    const LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->GetText(std::string(key)) : std::string(missing);
}

std::string LocalizationManager::GetText(const std::string& key) const {
    auto row = Langs.find(key);
    if (row == Langs.end()) return key;
    if (language_) {
        if (auto text = row->second.find(*language_); text != row->second.end()) return text->second;
    }
    if (auto text = row->second.find("English"); text != row->second.end()) return text->second;
    return key;
}

bool LocalizationManager::SetLanguageList(const std::string& tsv) {
    std::string why;
    switch (ParseLanguageList(tsv, Langs, &why)) {
        case TableParse::Complete:
            return true;
        case TableParse::ShortLine:
            eng::Log::Error("LocalizationManager: the table was not read: " + why);
            return false;
        case TableParse::RepeatedKey:
        case TableParse::RepeatedLanguage:
            eng::Log::Error("LocalizationManager: the table was read only in part (" +
                            std::to_string(Langs.size()) + " keys): " + why);
            return false;
    }
    return false;
}

void LocalizationManager::GetLocalizationText() {
    Langs.clear();
    // Only the latest fetch may fill the table: an older answer arriving later must not overwrite it.
    StopCoroutine("CoGetLocalizationText");
    StartCoroutine(CoGetLocalizationText(langURL), "CoGetLocalizationText");
}

eng::Routine LocalizationManager::CoGetLocalizationText(std::string url) {
    HttpTextRequest request = StartHttpGet(url);
    while (!request->done) co_await eng::Wait::NextFrame{};
    if (!request->ok) {
        eng::Log::Error("LocalizationManager: fetching the table from " + UrlForLog(url) +
                        " failed: " + request->error);
        co_return;
    }
    if (request->status < 200 || request->status > 299) {
        eng::Log::Error("LocalizationManager: fetching the table from " + UrlForLog(url) +
                        " failed: HTTP status " + std::to_string(request->status));
        co_return;
    }
    SetLanguageList(request->body);
}

}  // namespace Container::Localization
