#pragma once
// Where the localization table comes from. Design-time configuration, read by LocalizationManager's
// constructor (the default of langURL) and by tools/fetch-localization.

namespace Container::Localization {

/// Address of the spreadsheet's tab-separated export (an HTTP GET returning the table). Replace it with
/// the published export of the project's localization sheet.
inline constexpr const char* kDefaultLangURL = "https://localization.stoneflick.invalid/export.tsv";

/// Name of the design-time command that fetches the table.
inline constexpr const char* kFetchCommandLabel = "언어가져오기";

/// The copy of the export kept with the game: resources/localization.tsv, read at start-up.
inline constexpr const char* kTableResource = "localization";

}  // namespace Container::Localization
