#pragma once
// The localization service: turns a text key (the Korean source text) into the text for the device's
// language, from a table with a row per key and a column per language. Unlike the other services it
// refuses a second instance: a manager created while one is registered destroys its own object.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "game/ui/language_dictionary.h"

namespace Container::Localization {

class LocalizationManager : public eng::ComponentT<LocalizationManager> {
    SF_COMPONENT(LocalizationManager)
  public:
    LocalizationManager();

    /// The registered manager, or nullptr.
    static LocalizationManager* Instance();

    /// Address of the table export (HTTP GET of the tab-separated text). Configuration.
    std::string langURL;
    /// The table: key -> (language name -> text). When scene data leaves it empty, the copy of the
    /// export kept with the game (resources/localization.tsv) is read when the manager is created; a
    /// line with too few cells there is skipped (and logged with the file and line), not the whole table.
    LanguageDictionary Langs;

    template <class V>
    void Fields(V& v) {
        v("langURL", langURL);
        v("Langs", Langs);
    }

    /// The text for `key` in the device language; else its "English" text; else `key` itself.
    /// An empty text in the table is returned as it is.
    std::string GetText(const std::string& key) const;

    /// Design-time command "언어가져오기": starts fetching the export from langURL in the background.
    /// The fetched table replaces the one in use only when it is accepted whole (AcceptFetchedTable);
    /// a failed transfer or a bad table leaves the table in use as it was (the reason in the log).
    void GetLocalizationText();

    /// Parses the export into Langs (rules in localization_table.h). A text that cannot be a table at
    /// all (TableTextProblem: empty, a header alone, not UTF-8) or a line with too few cells leaves
    /// Langs as it was; a repeated key or header name keeps the rows read before it. Failures are
    /// logged; returns true when the whole text was read.
    bool SetLanguageList(const std::string& tsv);

    /// Takes up the language to show again (ShownLanguage(): the player's choice, else the device's)
    /// and translates every label that carries a LocalizationText anew, so a language chosen in the
    /// settings shows at once.
    void ReloadLanguage();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    /// Name of the device's language, set when the manager starts; absent before.
    const std::optional<std::string>& Language() const { return language_; }

  private:
    void SetLanguage(std::string name) { language_ = std::move(name); }
    eng::Routine CoGetLocalizationText(std::string url);

    std::optional<std::string> language_;
    bool refused_ = false;
    static inline eng::HandleId instance_{};
};

/// The registered manager's text for `key`; `missing` when no localization service is present.
[[nodiscard]] std::string Translate(std::string_view key, std::string_view missing);

}  // namespace Container::Localization
