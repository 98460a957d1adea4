// The command-line parser on arbitrary argument lists (NUL-separated words).
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

// Splits the input at NUL bytes into words for ParseArgs and ignores the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(data[i]));
        }
    }
    // The last word has no NUL after it; empty input gives one empty word.
    args.push_back(cur);
    auto r = stoneflick::ParseArgs(args);
    (void)r;
    return 0;
}
