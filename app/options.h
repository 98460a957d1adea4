#pragma once
// Command-line flags of the stoneflick binary.
#include <optional>
#include <string>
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
    std::string lang;                ///< e.g. "Korean"; empty = the device's
    std::optional<bool> network;     ///< empty = a real check
    std::string scene;
    std::string inputFile;
    std::optional<double> runSeconds;
    std::string dumpFile;
    std::vector<Screenshot> screenshots;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  ///< non-empty: print it and exit 2
};

ParseResult ParseArgs(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace stoneflick
