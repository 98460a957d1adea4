#pragma once
// What a localization table must be before it may replace the one in use. A table is read whole or
// not at all here: the game keeps showing the texts it has rather than keys of a broken export.
#include <span>
#include <string>
#include <string_view>

#include "game/services/localization_keys.h"
#include "game/ui/language_dictionary.h"

namespace Container::Localization {

/// Why `tsv` cannot be a table of the game at all, or empty when it can: the text is empty, is not
/// UTF-8 (a NUL byte anywhere, or a header that is not UTF-8: a byte-swapped or other encoding), has a
/// header but no entry, or its header names neither "Korean" nor "English".
std::string TableTextProblem(std::string_view tsv);

/// The header a fetched export must have, cell by cell.
inline constexpr std::string_view kFetchedHeader[] = {"Key", "Korean", "English"};

/// Accepts a fetched export only when all of it is right: one line feed at its end is dropped first
/// (the spreadsheet's export ends with one), then it must pass TableTextProblem, be valid UTF-8
/// throughout, have the header Key / Korean / English, parse completely and carry every key of
/// `required` (the game's key lists). On success `table` holds it; otherwise `table` is untouched and
/// `why` says what is wrong or missing.
bool AcceptFetchedTable(std::string_view body, std::span<const KeyList> required, LanguageDictionary& table,
                        std::string* why);

/// The key lists a table fetched in the game must carry: every module's (game::kTextKeyLists), set
/// once when the game registers its types. Until then no key is required.
void SetRequiredKeys(std::span<const KeyList> lists);
std::span<const KeyList> RequiredKeys();

}  // namespace Container::Localization
