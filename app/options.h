#pragma once
// Command-line flags of the stoneflick binary.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stoneflick {

struct Screenshot {
    std::string file;
    double time = 0;  ///< game seconds
};

struct Options {
    bool headless = false;
    std::optional<double> fixedDt;  ///< default 1/60 with --headless
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    std::string resourceDir;
    std::string lang;             ///< e.g. "Korean"; empty = the device's
    std::optional<bool> network;  ///< empty = a real check
    std::string scene;
    std::string inputFile;
    std::optional<double> runSeconds;
    std::string dumpFile;
    std::vector<Screenshot> screenshots;
    /// Window size in screen points (default 720 x 1280 portrait, fitted to the desktop).
    std::optional<std::pair<int, int>> windowSize;
    /// Computer against computer at these levels (side 1, side 2; Pvp::kMasterLevel for Master); needs a
    /// duel game scene.
    std::optional<std::pair<int, int>> autoMatch;
    /// The development keys work (F7, F8; Space in Stage mode wipes the stored settings); a development
    /// build has them on anyway.
    bool dev = false;
    /// A replay file or share code to watch (its scene is the start scene).
    std::string replay;
    /// Draw the flick's ray and the computer's aim line over the duels.
    bool debugRays = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  ///< non-empty: print it and exit 2
};

ParseResult ParseArgs(const std::vector<std::string>& args);
/// The scenes --auto-match can start in.
inline constexpr const char* kAutoMatchScenes[] = {"AlPvp_Baduk_Game", "AlPvp_Janggi_Game"};
/// Game seconds an auto-match may take when --run-seconds is not given.
inline constexpr double kAutoMatchDefaultLimit = 3600;
std::string HelpText();

/// The flags a web page's address gives: "?lang=Korean&seed=3" -> --lang Korean --seed 3, and a fragment
/// "#SF1-..." (a replay's share code) -> --replay SF1-... . A link anyone can send must not reach the flags
/// that name files or folders or unlock development keys, so only the flags that choose what is shown
/// pass; the others, and text that does not decode, go to `ignored` (for a console line).
std::vector<std::string> PageArgs(std::string_view query, std::string_view fragment,
                                  std::vector<std::string>* ignored);

}  // namespace stoneflick
