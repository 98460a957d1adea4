/*
 * Decides whether a tab-separated text may become the localization table. TableTextProblem makes
 * the coarse tests on the raw text; AcceptFetchedTable runs it first, then tests encoding, header,
 * rows and required keys, stopping at the first failure. It parses into a dictionary of its own
 * and hands that over only after the last test.
 */
#include "game/services/localization_check.h"

#include <set>
#include <vector>

#include "engine/core/utf8.h"
#include "game/services/localization_table.h"

namespace Container::Localization {
namespace {

// The cells are views into `line`, so its text must outlive them. Trimming also drops the carriage
// return of a CRLF line: "English\r" still equals "English".
std::vector<std::string_view> Cells(std::string_view line) {
    std::vector<std::string_view> out;
    for (size_t from = 0;;) {
        const size_t tab = line.find('\t', from);
        out.push_back(TrimEnd(line.substr(from, tab == std::string_view::npos ? tab : tab - from)));
        if (tab == std::string_view::npos) return out;
        from = tab + 1;
    }
}

constexpr const char* kNotUtf8 = "the table is not valid UTF-8 text (byte-swapped, or another encoding?)";

bool Say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

std::string TableTextProblem(std::string_view tsv) {
    if (tsv.empty()) return "the table is empty";
    // NUL is valid UTF-8, so a validity test alone would not stop UTF-16 text; a leading "K"
    // stored as 4B 00 is reported at byte 2, counted from 1.
    if (const size_t nul = tsv.find('\0'); nul != std::string_view::npos)
        return "the table is not UTF-8 text: a NUL byte at byte " + std::to_string(nul + 1) +
               " (byte-swapped, or another encoding?)";
    const size_t firstBreak = tsv.find('\n');
    const std::string_view header = tsv.substr(0, firstBreak);
    // Only the header must be valid here: a copy torn mid-character loses its torn line only.
    if (!eng::IsValidUtf8(header)) return kNotUtf8;
    bool known = false;
    for (std::string_view cell : Cells(header)) known = known || cell == "Korean" || cell == "English";
    if (!known) return "its header names neither Korean nor English";
    const std::string_view rest = firstBreak == std::string_view::npos ? "" : tsv.substr(firstBreak + 1);
    if (rest.find_first_not_of("\r\n") == std::string_view::npos)
        return "the table has a header but no entries";
    return {};
}

namespace {
std::span<const KeyList>& Required() {
    static std::span<const KeyList> lists;
    return lists;
}
}  // namespace

// Only the span is stored: the lists themselves must outlive every later use of RequiredKeys.
void SetRequiredKeys(std::span<const KeyList> lists) { Required() = lists; }
std::span<const KeyList> RequiredKeys() { return Required(); }

bool AcceptFetchedTable(std::string_view body, std::span<const KeyList> required, LanguageDictionary& table,
                        std::string* why) {
    // The strict parse takes the empty piece after a final line feed for a short line; a second
    // trailing line feed stays and still refuses the text.
    if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    if (std::string problem = TableTextProblem(body); !problem.empty()) return Say(why, problem);
    if (!eng::IsValidUtf8(body)) return Say(why, kNotUtf8);
    const std::vector<std::string_view> header = Cells(body.substr(0, body.find('\n')));
    const std::vector<std::string_view> want(std::begin(kFetchedHeader), std::end(kFetchedHeader));
    if (header != want) {
        std::string got;
        for (std::string_view cell : header) got += (got.empty() ? "'" : ", '") + std::string(cell) + "'";
        return Say(why, "the header is " + got + ", not 'Key', 'Korean', 'English'");
    }
    // ParseLanguageList empties its target before filling it and can stop halfway at a repeated
    // key, hence the separate dictionary.
    LanguageDictionary parsed;
    std::string reason;
    if (ParseLanguageList(body, parsed, &reason) != TableParse::Complete) return Say(why, reason);

    // Named up to a few: an error page lacks every key, and a line of sixty names tells no more.
    constexpr int kNamed = 8;
    std::string missing;
    int count = 0;
    std::set<std::string_view> asked;
    auto need = [&](std::string_view key) {
        // A key listed by several modules counts once; having a row is enough, even one with empty
        // texts.
        if (!asked.insert(key).second || parsed.count(std::string(key))) return;
        if (++count <= kNamed) missing += (missing.empty() ? "'" : ", '") + std::string(key) + "'";
    };
    for (const KeyList& list : required)
        for (std::string_view key : list.keys) need(key);
    // With 60 keys missing, 8 are named and " and 52 more" follows.
    if (count > kNamed) missing += " and " + std::to_string(count - kNamed) + " more";
    if (count > 0)
        return Say(why, "it lacks " + std::to_string(count) + " of the keys the game looks up: " + missing);
    table = std::move(parsed);
    return true;
}

}  // namespace Container::Localization
