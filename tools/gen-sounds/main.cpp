// gen-sounds: writes the game's synthesised sounds as 16-bit WAV files.
//   gen-sounds [--out DIR] [--seed N]
// Same seed, same bytes. Prints each file's length, peak and RMS level.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/clip.h"
#include "tools/gen-sounds/sounds.h"

namespace {

// Level in decibels relative to 1.0, so 0.5 gives about -6.0. Silence has no finite logarithm and
// gets -999 instead.
double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -999.0; }

// Encodes the clip, replaces any file of that name in dir, then prints levels measured from the
// 16-bit samples, so they include rounding and clipping.
bool Write(const eng::ClipData& clip, const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / (clip.name + ".wav");
    const std::vector<uint8_t> bytes = eng::EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that failed to open also leaves the stream in a failed state, so this one test covers
    // both opening and writing.
    if (!out) {
        std::fprintf(stderr, "gen-sounds: cannot write %s\n", path.string().c_str());
        return false;
    }
    double peak = 0, sum = 0;
    for (int16_t s : clip.pcm) {
        // Dividing by 32768 maps the lowest sample to exactly -1, while the highest, 32767, stays
        // just under 0 dBFS.
        const double v = s / 32768.0;
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
    }
    const double rms = std::sqrt(sum / static_cast<double>(clip.pcm.size()));
    std::printf("%-12s %7.3f s  %5d Hz  peak %6.1f dBFS  rms %6.1f dBFS  %8zu bytes\n", clip.name.c_str(),
                clip.length(), clip.sampleRate, Db(peak), Db(rms), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = GEN_SOUNDS_DEFAULT_OUT;
    uint64_t seed = 20261223;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails this test and ends up reported as an
        // unknown argument.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            // strtoull stops at the first character it cannot use, so "12x" leaves end on the x
            // and is refused.
            if (!end || *end) {
                std::fprintf(stderr, "gen-sounds: --seed needs a whole number\n");
                // Exit status 2 means a bad command line; 1 means a directory or file could not be
                // written.
                return 2;
            }
        } else if (a == "-h" || a == "--help") {
            std::printf(
                "usage: gen-sounds [--out DIR] [--seed N]\n  writes eff_hit, eff_move, ui_click, popup_open, "
                "bgm_main (.wav) into DIR (default %s)\n",
                GEN_SOUNDS_DEFAULT_OUT);
            return 0;
        } else {
            std::fprintf(stderr, "gen-sounds: unknown argument '%s' (try --help)\n", a.c_str());
            return 2;
        }
    }
    std::error_code ec;
    // A directory that already exists is not an error here, and passing ec reports failures
    // through it instead of throwing.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "gen-sounds: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // Each sound has its own seed derived from the one given, so changing one sound leaves the others.
    bool ok = true;
    // Unlike &&, &= still makes the call when ok is already false, so one failed file does not
    // stop the others. Seed 1 gives 32 to 36 and seed 2 gives 63 to 67, so neighbouring seeds
    // share no sound seed.
    ok &= Write(gen::StoneHit(seed * 31 + 1), out);
    ok &= Write(gen::Swish(seed * 31 + 2), out);
    ok &= Write(gen::Tick(seed * 31 + 3), out);
    ok &= Write(gen::Pop(seed * 31 + 4), out);
    ok &= Write(gen::MusicLoop(seed * 31 + 5), out);
    return ok ? 0 : 1;
}
