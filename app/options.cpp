/*
 * Turns command-line flags into Options, and a web page's address into the same kind of flags.
 * ParseArgs offers each argument to NumberFlag and then to TextFlag; both fetch values through a
 * FlagValue that moves the loop's own index past what it consumed. The first error ends the parse,
 * and rules that involve several flags are checked after the loop, so the order of flags does not
 * matter to them. PageArgs only picks and decodes names and values; its list still has to go
 * through ParseArgs, which judges the values.
 */
#include "app/options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "game/modes/duel/auto_match.h"

namespace stoneflick {
namespace {
/// The shortest --fixed-dt, in seconds.
constexpr double kMinFixedDt = 0.001;

bool ParseDouble(const std::string& s, double& out) {
    // strtod (the game never changes the C locale) rather than from_chars, which the browser build's
    // C++ library lacks for double. Only plain decimal numbers: no blanks, plus sign or hex.
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos || s[0] == '+') return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // Stopping early means trailing text: "1-2" passes the character test above, but strtod reads
    // only the 1. "1e999" is refused as out of range. `out` is written on success only.
    if (errno == ERANGE || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}
bool ParseU64(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    // from_chars takes no blanks and, for an unsigned type, no sign; a number beyond 64 bits is an
    // error. For "12x" it stores 12 and stops at the x, so `out` counts only when this returns
    // true.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
/// "A<sep>B" with both whole numbers in [lo, hi].
bool ParsePair(const std::string& s, char sep, uint64_t lo, uint64_t hi, std::pair<int, int>& out) {
    // Splits at the first separator: "720x1280" gives 720 and 1280, while in "1x2x3" the second
    // part "2x3" is no number and fails.
    const auto at = s.find(sep);
    uint64_t a = 0, b = 0;
    if (at == std::string::npos || !ParseU64(s.substr(0, at), a) || !ParseU64(s.substr(at + 1), b))
        return false;
    // Checked while still 64 bits wide, so a huge number cannot wrap into the range when cast to
    // int.
    if (a < lo || a > hi || b < lo || b > hi) return false;
    out = {static_cast<int>(a), static_cast<int>(b)};
    return true;
}
/// "L1:L2" for --auto-match: each a level 1 to 10 or M (Master).
bool ParseLevels(const std::string& s, std::pair<int, int>& out) {
    const auto at = s.find(':');
    if (at == std::string::npos) return false;
    auto one = [](const std::string& t, int& level) {
        if (t == "M" || t == "m") {
            level = Pvp::kMasterLevel;
            return true;
        }
        uint64_t n = 0;
        if (!ParseU64(t, n) || n < 1 || n > 10) return false;
        level = static_cast<int>(n);
        return true;
    };
    // "3:M" gives 3 and kMasterLevel. With "3:11" the first level is already stored when the
    // second fails, so callers must use `out` only on true.
    return one(s.substr(0, at), out.first) && one(s.substr(at + 1), out.second);
}
}  // namespace

// Nothing ties this text to the parsers: a flag added to NumberFlag or TextFlag needs its line
// here too.
std::string HelpText() {
    return "usage: stoneflick [flags]\n"
           "  --headless            no window, no GPU, no sound card\n"
           "  --fixed-dt S          fixed frame time in seconds (default 1/60 with --headless)\n"
           "  --seed N              seeds the random generator\n"
           "  --data-dir DIR        where the settings store lives\n"
           "  --resources DIR       resource folder (default: found beside the binary)\n"
           "  --lang NAME           device language (e.g. Korean, English)\n"
           "  --network on|off      network reachability\n"
           "  --scene NAME          start in this scene\n"
           "  --input FILE.jsonl    scripted input, one event a line\n"
           "  --run-seconds T       quit after T seconds of game time\n"
           "  --dump FILE           write a JSON state dump on quit\n"
           "  --screenshot FILE@T   save a PNG at game time T (repeatable)\n"
           "  --window WxH          window size in screen points (default 720x1280, portrait)\n"
           "  --auto-match L1:L2    computer against computer at levels L1 and L2 (1-10, or M for Master) "
           "in\n"
           "                        the duel scene of --scene; prints the winner and the turns, then quits\n"
           "  --replay FILE|CODE    watch a replay (a file, or the share code of one) in its scene; without\n"
           "                        --run-seconds the run ends with the replay\n"
           "  --dev                 development keys: F7 plays a test ad, F8 leaves for the lobby, in Stage\n"
           "                        releasing Space wipes the stored settings\n"
           "  --debug-rays          draw the flick's ray and the computer's aim line in the duels\n"
           "  --help                this text\n";
}

namespace {

// The value of the flag at args[i]: "--flag=value" or the next argument (which it then consumes).
struct FlagValue {
    const std::vector<std::string>& args;
    // Refers to the loop index in ParseArgs, so the increment in Take() makes the loop skip the
    // consumed value.
    size_t& i;
    std::optional<std::string> inlineValue;

    // An inline value may be empty ("--scene=") and still counts as taken, which is why the text
    // flags also test v.empty(). The next argument is taken as it stands, dashes included, so
    // "--run-seconds -1" reaches the number check and gets its error there.
    bool Take(std::string& out) {
        if (inlineValue) {
            out = *inlineValue;
            return true;
        }
        if (i + 1 >= args.size()) return false;
        out = args[++i];
        return true;
    }
};

// Flags with a number or time: absent when `a` is none of them, else the error ("" when it is fine).
std::optional<std::string> NumberFlag(const std::string& a, FlagValue& next, Options& o) {
    std::string v;
    if (a == "--fixed-dt") {
        // Has no value until ParseDouble succeeds, so the range tests must stay behind it in the
        // || chain.
        double d;
        if (!next.Take(v)) return "--fixed-dt needs a value in seconds";
        // Below a millisecond a run of a few game seconds takes millions of frames, and a value the
        // engine's float frame time rounds to zero would never end the run at all.
        if (!ParseDouble(v, d) || d < kMinFixedDt || d > 1)
            return "--fixed-dt: '" + v + "' is not a time from 0.001 to 1 s";
        o.fixedDt = d;
    } else if (a == "--seed") {
        uint64_t s;
        if (!next.Take(v)) return "--seed needs a number";
        if (!ParseU64(v, s)) return "--seed: '" + v + "' is not a whole number";
        o.seed = s;
        // Lets Run() tell a chosen seed from the default: a replay uses its recorded seed unless
        // this is set.
        o.seedGiven = true;
    } else if (a == "--run-seconds") {
        double d;
        if (!next.Take(v)) return "--run-seconds needs a value";
        if (!ParseDouble(v, d) || d < 0) return "--run-seconds: '" + v + "' is not a time in seconds";
        // Zero is allowed and ends the run before its first frame.
        o.runSeconds = d;
    } else if (a == "--screenshot") {
        if (!next.Take(v)) return "--screenshot needs FILE@T";
        auto at = v.rfind('@');
        double t;
        if (at == std::string::npos || at == 0 || !ParseDouble(v.substr(at + 1), t) || t < 0)
            return "--screenshot: '" + v + "' is not FILE@SECONDS";
        o.screenshots.push_back({v.substr(0, at), t});
    } else if (a == "--window") {
        std::pair<int, int> size;
        if (!next.Take(v)) return "--window needs a size WxH";
        // Both limits are included and apply to width and height alike.
        if (!ParsePair(v, 'x', 200, 8192, size))
            return "--window: '" + v + "' is not a size WxH from 200x200 to 8192x8192";
        o.windowSize = size;
    } else if (a == "--auto-match") {
        std::pair<int, int> levels;
        if (!next.Take(v)) return "--auto-match needs levels L1:L2";
        if (!ParseLevels(v, levels))
            return "--auto-match: '" + v + "' is not two levels L1:L2, each 1 to 10 or M";
        o.autoMatch = levels;
    } else {
        // Not an error: it tells ParseArgs that the flag is not one of these, so TextFlag gets its
        // turn.
        return std::nullopt;
    }
    return std::string();
}

// Flags with a name, a file or a folder, and the switches: as NumberFlag.
std::optional<std::string> TextFlag(const std::string& a, FlagValue& next, Options& o) {
    std::string v;
    if (a == "--help" || a == "-h") {
        o.help = true;
    } else if (a == "--headless") {
        o.headless = true;
    } else if (a == "--dev") {
        o.dev = true;
    } else if (a == "--debug-rays") {
        o.debugRays = true;
    } else if (a == "--data-dir") {
        if (!next.Take(v) || v.empty()) return "--data-dir needs a folder";
        o.dataDir = v;
    } else if (a == "--resources") {
        if (!next.Take(v) || v.empty()) return "--resources needs a folder";
        // Without its folder the game would start blank behind a flood of "not found" lines.
        std::error_code ec;
        // With an error_code, a missing or unreadable path comes back as false instead of an
        // exception, and so ends in this message.
        if (!std::filesystem::is_directory(v, ec)) return "--resources: '" + v + "' is not a folder";
        o.resourceDir = v;
    } else if (a == "--lang") {
        if (!next.Take(v) || v.empty()) return "--lang needs a language name (e.g. Korean, English)";
        o.lang = v;
    } else if (a == "--network") {
        if (!next.Take(v)) return "--network needs on or off";
        if (v != "on" && v != "off") return "--network: '" + v + "' is not on or off";
        // An optional bool: left empty when the flag is absent, which leaves the host to its real
        // check.
        o.network = v == "on";
    } else if (a == "--scene") {
        if (!next.Take(v) || v.empty()) return "--scene needs a scene name";
        o.scene = v;
    } else if (a == "--input") {
        if (!next.Take(v) || v.empty()) return "--input needs a file";
        o.inputFile = v;
    } else if (a == "--dump") {
        if (!next.Take(v) || v.empty()) return "--dump needs a file";
        o.dumpFile = v;
    } else if (a == "--replay") {
        if (!next.Take(v) || v.empty()) return "--replay needs a replay file or a share code";
        o.replay = v;
    } else {
        return std::nullopt;
    }
    return std::string();
}

}  // namespace

// Look at `error` before using `options`: on a failure they hold whatever was parsed up to that
// point.
ParseResult ParseArgs(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        FlagValue next{args, i, std::nullopt};
        // rfind from position 0 is a starts-with test. Only the first '=' splits, so "--scene=A=B"
        // has the value "A=B".
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            next.inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
        }
        std::optional<std::string> error = NumberFlag(a, next, o);
        // !error asks whether the flag was recognized, not whether it was fine: an empty string is
        // a result and stops the search, whereas nullopt passes the flag on.
        if (!error) error = TextFlag(a, next, o);
        // An unrecognized flag has consumed nothing, so args[i] is still the argument as typed,
        // with any "=value" part.
        if (!error) error = "unknown flag '" + args[i] + "' (see --help)";
        if (!error->empty()) {
            r.error = *error;
            return r;
        }
    }
    if (!o.replay.empty() && (o.autoMatch || !o.scene.empty())) {
        r.error = "--replay opens the replay's own scene: leave out --scene and --auto-match";
        return r;
    }
    if (o.autoMatch) {
        // The scene has to be one of kAutoMatchScenes by exact name; leaving out --scene fails as
        // well.
        bool duelScene = false;
        for (const char* s : kAutoMatchScenes) duelScene = duelScene || o.scene == s;
        if (!duelScene)
            r.error = "--auto-match needs --scene " + std::string(kAutoMatchScenes[0]) + " or --scene " +
                      kAutoMatchScenes[1];
    }
    return r;
}

namespace {

// Returns 0 to 15, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Percent-decoding of an address part; nullopt for a '%' not followed by two hex digits.
std::optional<std::string> Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // In a query string a plus stands for a blank; a real plus arrives as "%2B".
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            // Both digits must lie inside the string: "%4" at the end is refused here, before s[i
            // + 2] is read.
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A. A UTF-8 character comes as several
            // escapes and is put together byte by byte.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// `ignored` may be null; otherwise it collects the parts that were not used, still in their
// encoded form.
std::vector<std::string> PageArgs(std::string_view query, std::string_view fragment,
                                  std::vector<std::string>* ignored) {
    // Only these names pass from an address; others, such as "dump" or "data-dir", end up in
    // `ignored`.
    static constexpr std::string_view kPageFlags[] = {"lang",       "scene",  "seed",
                                                      "auto-match", "replay", "debug-rays"};
    std::vector<std::string> args;
    auto drop = [ignored](std::string_view what) {
        if (ignored) ignored->emplace_back(what);
    };
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    size_t start = 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        // After the last pair this lies one past the end of the query, which ends the loop.
        start = end + 1;
        // Doubled or trailing '&' signs leave empty pairs, which are skipped without being
        // reported.
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const auto name = Unescape(pair.substr(0, eq));
        // Empty either because there is no '=' or because the decoding failed; the test below
        // looks at eq again to tell the two apart.
        const auto value =
            eq == std::string_view::npos ? std::optional<std::string>() : Unescape(pair.substr(eq + 1));
        const bool known =
            name && std::find(std::begin(kPageFlags), std::end(kPageFlags), *name) != std::end(kPageFlags);
        if (!known || (eq != std::string_view::npos && !value)) {
            drop(pair);
            continue;
        }
        // Name and value go in as separate arguments: "lang=Korean&debug-rays" becomes "--lang",
        // "Korean", "--debug-rays".
        args.push_back("--" + *name);
        if (value) args.push_back(*value);
    }
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    if (!fragment.empty()) {
        // The prefix marks a share code and stays part of it. The fragment is passed on without
        // percent-decoding, and any other fragment is reported as ignored.
        if (fragment.substr(0, 4) == "SF1-") {
            // Comes after the query's flags, so when both name a replay, ParseArgs keeps this one.
            args.push_back("--replay");
            args.emplace_back(fragment);
        } else {
            drop(fragment);
        }
    }
    return args;
}

}  // namespace stoneflick
