#pragma once
// The localization table's text form: the tab-separated export of the spreadsheet.
//   line 1: key column name, language names ("Korean", "English", ...)
//   then one line per key: key, text per language
// Lines end at a line feed alone; cells end at a tab; no quoting. Every line, the last one included,
// needs as many cells as the header (so an export that ends with a line feed does not parse).
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/language_dictionary.h"

namespace Container::Localization {

/// How a parse ended.
enum class TableParse {
    Complete,          ///< every line read; `langs` is the new table
    ShortLine,         ///< a line has fewer cells than the header; `langs` is untouched
    RepeatedKey,       ///< `langs` was replaced and holds the rows before the failing line
    RepeatedLanguage,  ///< a header name appears twice; `langs` holds what was added before it
};

/// Parses `tsv` into `langs`: a short line leaves `langs` as it was; otherwise `langs` is replaced, and
/// a repeated key or header name stops the parse there, keeping the rows added so far. Keys and header
/// names lose their trailing white space; texts are kept as they are. Each row also maps the key
/// column's name to the key. `why` gets the reason of a failure (line numbers from 1).
TableParse ParseLanguageList(std::string_view tsv, LanguageDictionary& langs, std::string* why = nullptr);

/// The same rules, except that a line with fewer cells than the header is left out instead of failing
/// the parse: its reason (as ParseLanguageList gives it) goes to `skipped`, and the other lines make the
/// table. For the copy kept with the game, where there is no earlier table to keep and one torn line
/// must not cost every other text. The result and `why` tell how the lines kept were read.
TableParse ParseLanguageListSkippingShortLines(std::string_view tsv, LanguageDictionary& langs,
                                               std::vector<std::string>& skipped, std::string* why = nullptr);

/// `text` without its trailing white space (Unicode White_Space, UTF-8: spaces, tabs, carriage
/// returns, no-break and ideographic spaces...). Invalid UTF-8 at the end is kept.
std::string_view TrimEnd(std::string_view text);

}  // namespace Container::Localization
