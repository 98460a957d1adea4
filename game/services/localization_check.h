#pragma once
// What a localization table must be before it may replace the one in use. A table is read whole or
// not at all here: the game keeps showing the texts it has rather than keys of a broken export.
#include <string>
#include <string_view>

#include "game/ui/language_dictionary.h"

namespace Container::Localization {

/// Why `tsv` cannot be a table of the game at all, or empty when it can: the text is empty, is not
/// UTF-8 (a NUL byte anywhere, or a header that is not UTF-8: a byte-swapped or other encoding), has a
/// header but no entry, or its header names neither "Korean" nor "English".
std::string TableTextProblem(std::string_view tsv);

/// The header a fetched export must have, cell by cell.
inline constexpr std::string_view kFetchedHeader[] = {"Key", "Korean", "English"};

/// Accepts a fetched export only when all of it is right: one line feed at its end is dropped first
/// (the spreadsheet's export ends with one), then it must pass TableTextProblem, have the header
/// Key / Korean / English, parse completely and carry every key the game looks up (the key lists).
/// On success `table` holds it; otherwise `table` is untouched and `why` says what is wrong or
/// missing.
bool AcceptFetchedTable(std::string_view body, LanguageDictionary& table, std::string* why);

}  // namespace Container::Localization
