// RIFF/WAVE reading and writing. Only what the game's clips need: integer PCM, 8/16-bit, 1-2 channels.
#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/audio/clip.h"

namespace eng {
namespace {

// Builds the value from single bytes, low byte first, so host byte order and alignment don't
// matter: 34 12 reads as 0x1234. The caller must have checked that the bytes exist.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain int
// would run into the sign bit.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

ClipDecodeResult Fail(std::string_view name, std::string why) {
    ClipDecodeResult r;
    r.error = "WAV '" + std::string(name) + "': " + std::move(why);
    return r;
}

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// Works in two passes: the chunk walk only validates the format and notes where the samples lie,
// and conversion starts after it. That way 'fmt ' and 'data' may come in either order.
ClipDecodeResult DecodeWav(std::span<const uint8_t> bytes, std::string_view name) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF/WAVE file");

    std::optional<Format> fmt;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    // Walk the chunks; unknown ones (LIST, fact, cue...) are skipped. The RIFF size field is not
    // trusted because some writers leave it wrong; the real file size bounds everything.
    size_t pos = 12;
    // A chunk header takes 8 bytes, so a shorter tail ends the walk without an error.
    while (pos + 8 <= n) {
        const uint8_t* id = b + pos;
        const uint32_t size = Read32(b + pos + 4);
        const size_t body = pos + 8;
        // The loop condition guarantees body <= n, so the subtraction can't wrap. Writing it as
        // body + size > n could overflow where size_t has 32 bits.
        if (size > n - body) {
            return Fail(name, "chunk '" + std::string(reinterpret_cast<const char*>(id), 4) + "' declares " +
                                  std::to_string(size) + " bytes but only " + std::to_string(n - body) +
                                  " remain (truncated file?)");
        }
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (fmt) return Fail(name, "two 'fmt ' chunks");
            if (size < 16) return Fail(name, "'fmt ' chunk too short (" + std::to_string(size) + " bytes)");
            uint16_t tag = Read16(b + body);
            if (tag == kFormatExtensible) {
                // The sub-format GUID starts with the plain format tag.
                if (size < 40) return Fail(name, "extensible 'fmt ' chunk too short");
                // The sub-format begins 24 bytes into the chunk body, which the 40-byte minimum
                // keeps in range. The replaced tag then goes through the same PCM test as a plain
                // one.
                tag = Read16(b + body + 24);
            }
            if (tag != kFormatPcm)
                return Fail(name, "unsupported encoding " + std::to_string(tag) + " (only integer PCM)");
            Format f;
            f.channels = Read16(b + body + 2);
            // Capped before the cast so that a huge rate can't turn negative; the range check
            // below then rejects it with a readable number.
            f.rate = static_cast<int>(std::min<uint32_t>(Read32(b + body + 4), 0x7fffffff));
            const uint16_t blockAlign = Read16(b + body + 12);
            f.bits = Read16(b + body + 14);
            if (f.channels != 1 && f.channels != 2)
                return Fail(name, std::to_string(f.channels) + " channels (only mono or stereo)");
            if (f.bits != 8 && f.bits != 16)
                return Fail(name, std::to_string(f.bits) + "-bit samples (only 8 or 16)");
            if (f.rate < 1 || f.rate > 384000)
                return Fail(name, "sample rate " + std::to_string(f.rate) + " out of range");
            // Stereo at 16 bits must give 2 * 16 / 8 = 4 bytes per frame. A mismatch means the
            // header contradicts itself, so the sample layout can't be relied on.
            if (blockAlign != f.channels * f.bits / 8)
                return Fail(name, "block align " + std::to_string(blockAlign) + " does not match " +
                                      std::to_string(f.channels) + " x " + std::to_string(f.bits) + " bits");
            fmt = f;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (data) return Fail(name, "two 'data' chunks");
            // Points into the caller's bytes without copying; the samples are copied into the
            // clip's own vector at the end.
            data = b + body;
            dataSize = size;
        }
        // Chunks are padded to an even size; a missing final pad byte is tolerated.
        pos = body + size + (size & 1u);
    }
    if (!fmt) return Fail(name, "no 'fmt ' chunk");
    if (!data) return Fail(name, "no 'data' chunk");

    const size_t frameBytes = static_cast<size_t>(fmt->channels) * (fmt->bits / 8);
    // With 16-bit stereo a frame is 4 bytes, so 10 data bytes leave 2 over and are rejected.
    // frameBytes can't be zero, since channels and bits were checked during the walk.
    if (dataSize % frameBytes != 0)
        return Fail(name, "data size " + std::to_string(dataSize) + " is not a whole number of " +
                              std::to_string(frameBytes) + "-byte frames");
    if (dataSize == 0) return Fail(name, "no samples");

    ClipDecodeResult r;
    r.clip.name = std::string(name);
    r.clip.channels = fmt->channels;
    r.clip.sampleRate = fmt->rate;
    const size_t samples = dataSize / (fmt->bits / 8);
    r.clip.pcm.resize(samples);
    // Shifting by 8 spreads the centred byte over the 16-bit range: 0 becomes -32768, 128 becomes
    // 0 and 255 becomes 32512.
    if (fmt->bits == 8) {
        // 8-bit WAV is unsigned with 128 as silence.
        for (size_t i = 0; i < samples; ++i)
            r.clip.pcm[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
    } else {
        // The cast reinterprets the bits as two's complement, so bytes FF FF give -1.
        for (size_t i = 0; i < samples; ++i) r.clip.pcm[i] = static_cast<int16_t>(Read16(data + 2 * i));
    }
    return r;
}

// All writers share the cursor p and move it on, so the order of the calls below is the file
// layout. The header fields add up to exactly the 44 bytes reserved in out, and the samples fill
// the rest.
std::vector<uint8_t> EncodeWav(const ClipData& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.pcm.size() * 2);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    uint8_t* p = out.data();
    auto put = [&](const char* s) {
        std::memcpy(p, s, 4);
        p += 4;
    };
    auto put16 = [&](uint32_t v) {
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
    put("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36. A mono clip of 100 samples
    // has 200 data bytes and stores 236 here.
    put32(36 + dataBytes);
    put("WAVE");
    put("fmt ");
    put32(16);
    put16(kFormatPcm);
    put16(channels);
    put32(rate);
    // Bytes per second, with 2 bytes per sample: 44100 Hz stereo gives 176400.
    put32(rate * channels * 2);
    put16(channels * 2);
    put16(16);
    put("data");
    put32(dataBytes);
    // Two bytes per sample keep the data size even, so no pad byte has to follow.
    for (int16_t s : clip.pcm) put16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace eng
