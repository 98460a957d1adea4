#include "game/services/localization_manager.h"

#include <filesystem>

#include "game/services/localization_check.h"
#include "game/services/localization_config.h"
#include "game/services/localization_platform.h"
#include "game/services/localization_table.h"
#include "game/services/localization_text.h"

namespace Container::Localization {
namespace {

/// Reads the copy of the table kept with the game into an empty `langs`. There is nothing earlier to
/// keep, so a torn line costs its own row only; every line left out is named with the file.
void ReadTableFile(const std::string& file, const std::string& tsv, LanguageDictionary& langs) {
    std::vector<std::string> skipped;
    std::string why;
    const TableParse result = ParseLanguageListSkippingShortLines(tsv, langs, skipped, &why);
    for (const std::string& reason : skipped)
        eng::Log::Error("LocalizationManager: " + file + ": " + reason + "; the line was skipped");
    if (result != TableParse::Complete)
        eng::Log::Error("LocalizationManager: " + file + " was read only in part (" +
                        std::to_string(langs.size()) + " keys): " + why);
}

/// The shipped table of a run whose resource folder is another one (--resources): the game's own copy.
std::string ShippedTableFile(const std::string& used) {
    const std::string own =
        (std::filesystem::path(eng::Resources::FindDefaultRoot()) / "localization.tsv").string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(own, ec) || std::filesystem::equivalent(own, used, ec)) return {};
    return own;
}

/// The table of the resource folder, unless it is unfit as a whole (empty, header only, not UTF-8):
/// then it is reported, and the game's own copy is read in its place when the folder is another one.
void ReadShippedTable(const std::string& tsv, LanguageDictionary& langs) {
    const std::string file = eng::Resources::Resolve(kTableResource);
    const std::string problem = TableTextProblem(tsv);
    if (problem.empty()) return ReadTableFile(file, tsv, langs);
    const std::string own = ShippedTableFile(file);
    const std::optional<std::string> ownText = own.empty() ? std::nullopt : eng::ReadFile(own);
    if (!ownText || !TableTextProblem(*ownText).empty()) {
        eng::Log::Error("LocalizationManager: " + file + " is not read: " + problem +
                        "; texts show their keys");
        return;
    }
    eng::Log::Error("LocalizationManager: " + file + " is not read: " + problem + "; the shipped table " +
                    own + " is used");
    ReadTableFile(own, *ownText, langs);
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
    SetLanguage(ShownLanguage());
}

void LocalizationManager::ReloadLanguage() {
    if (refused_) return;
    SetLanguage(ShownLanguage());
    for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
        for (eng::GameObject* root : eng::SceneManager::GetSceneAt(i).GetRootGameObjects())
            for (LocalizationText* label : root->GetComponentsInChildren<LocalizationText>(true))
                label->Retranslate();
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
    // A text that cannot be a table at all (empty, a header alone, another encoding) would leave the
    // game showing keys: the table in use stays.
    if (std::string problem = TableTextProblem(tsv); !problem.empty()) {
        eng::Log::Error("LocalizationManager: the table was not read: " + problem +
                        "; the table in use stays");
        return false;
    }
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
    // The table in use stays until a whole, fitting table has arrived: a failed or bad fetch costs
    // nothing. Only the latest fetch may fill it: an older answer arriving later must not overwrite it.
    StopCoroutine("CoGetLocalizationText");
    StartCoroutine(CoGetLocalizationText(langURL), "CoGetLocalizationText");
}

eng::Routine LocalizationManager::CoGetLocalizationText(std::string url) {
    HttpTextRequest request = StartHttpGet(url);
    while (!request->done) {
        co_await eng::Wait::NextFrame{};
        PollHttp();
    }
    const std::string from = "LocalizationManager: fetching the table from " + UrlForLog(url) + " failed: ";
    if (!request->ok) {
        eng::Log::Error(from + request->error + "; the table in use stays");
        co_return;
    }
    if (request->status < 200 || request->status > 299) {
        eng::Log::Error(from + "HTTP status " + std::to_string(request->status) + "; the table in use stays");
        co_return;
    }
    LanguageDictionary fetched;
    std::string why;
    if (!AcceptFetchedTable(request->body, RequiredKeys(), fetched, &why)) {
        eng::Log::Error(from + why + "; the table in use stays");
        co_return;
    }
    Langs = std::move(fetched);
    eng::Log::Info("LocalizationManager: the table from " + UrlForLog(url) + " is in use (" +
                   std::to_string(Langs.size()) + " keys)");
}

}  // namespace Container::Localization
