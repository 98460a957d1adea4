// Ogg Vorbis decoding through Debian's compiled stb_vorbis (-lstb): the header is used as a header only.
#include <climits>
#include <cstring>

#include "engine/audio/clip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {
namespace {

const char* VorbisErrorText(int e) {
    switch (e) {
        case VORBIS_need_more_data:
            return "file ends too early";
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_unexpected_eof:
            return "unexpected end of file";
        case VORBIS_invalid_setup:
            return "invalid setup header";
        case VORBIS_invalid_stream:
            return "invalid stream";
        case VORBIS_missing_capture_pattern:
            return "not an Ogg stream (no capture pattern)";
        case VORBIS_invalid_stream_structure_version:
            return "unknown Ogg structure version";
        case VORBIS_continued_packet_flag_invalid:
            return "bad continued-packet flag";
        case VORBIS_incorrect_stream_serial_number:
            return "wrong stream serial number";
        case VORBIS_invalid_first_page:
            return "invalid first page";
        case VORBIS_bad_packet_type:
            return "bad packet type";
        case VORBIS_cant_find_last_page:
            return "last page not found";
        case VORBIS_seek_failed:
            return "seek failed";
        case VORBIS_ogg_skeleton_not_supported:
            return "Ogg skeleton streams are not supported";
        default:
            return "undecodable Vorbis data";
    }
}

// Twenty minutes of stereo at 48 kHz: far beyond any game clip, but it bounds what a bad header can ask for.
constexpr size_t kMaxSamples = size_t{48000} * 60 * 20 * 2;
constexpr size_t kArenaStart = 256 * 1024;  // enough for ordinary game clips
constexpr size_t kArenaMax = 32 * 1024 * 1024;

// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, initial value 0.
uint32_t OggCrc(const uint8_t* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// stb_vorbis does not check page checksums when decoding from memory, and it can crash on damaged data.
// Every page must be whole and carry a matching CRC before the decoder sees it.
std::string CheckPages(std::span<const uint8_t> b) {
    size_t pos = 0;
    int page = 0;
    std::vector<uint8_t> copy;
    while (pos < b.size()) {
        if (b.size() - pos < 27 || std::memcmp(b.data() + pos, "OggS", 4) != 0)
            return "bad page " + std::to_string(page) + " at byte " + std::to_string(pos);
        if (b[pos + 4] != 0) return "unknown Ogg version " + std::to_string(b[pos + 4]);
        const size_t segments = b[pos + 26];
        if (b.size() - pos < 27 + segments) return "page " + std::to_string(page) + " is cut short";
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += b[pos + 27 + i];
        const size_t len = 27 + segments + body;
        if (b.size() - pos < len) return "page " + std::to_string(page) + " is cut short (truncated file?)";
        const uint32_t stored =
            static_cast<uint32_t>(b[pos + 22]) | (static_cast<uint32_t>(b[pos + 23]) << 8) |
            (static_cast<uint32_t>(b[pos + 24]) << 16) | (static_cast<uint32_t>(b[pos + 25]) << 24);
        copy.assign(b.begin() + static_cast<std::ptrdiff_t>(pos),
                    b.begin() + static_cast<std::ptrdiff_t>(pos + len));
        std::memset(copy.data() + 22, 0, 4);
        if (OggCrc(copy.data(), copy.size()) != stored)
            return "page " + std::to_string(page) + " is damaged (checksum mismatch)";
        pos += len;
        ++page;
    }
    return page == 0 ? "no Ogg pages" : "";
}

}  // namespace

ClipDecodeResult DecodeOgg(std::span<const uint8_t> bytes, std::string_view name) {
    ClipDecodeResult r;
    auto fail = [&](std::string why) {
        r = {};
        r.error = "OGG '" + std::string(name) + "': " + std::move(why);
        return r;
    };
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("file too large");
    if (std::string bad = CheckPages(bytes); !bad.empty()) return fail(bad);
    // stb_vorbis leaks some of its own allocations when it gives up on a damaged header, so it works
    // inside an arena we own and free whatever happens; the arena grows until the stream fits.
    std::vector<char> arena(kArenaStart);
    int err = 0;
    stb_vorbis* v = nullptr;
    for (;;) {
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, &alloc);
        if (v || err != VORBIS_outofmem || arena.size() >= kArenaMax) break;
        arena.assign(arena.size() * 2, 0);
    }
    if (!v) return fail(VorbisErrorText(err));
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        return fail(std::to_string(info.channels) + " channels (only mono or stereo)");
    }
    if (info.sample_rate < 1 || info.sample_rate > 384000) {
        stb_vorbis_close(v);
        return fail("sample rate " + std::to_string(info.sample_rate) + " out of range");
    }
    r.clip.name = std::string(name);
    r.clip.channels = info.channels;
    r.clip.sampleRate = static_cast<int>(info.sample_rate);
    // Decode in blocks rather than trusting the stream's declared length.
    std::vector<short> block(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        const int got = stb_vorbis_get_samples_short_interleaved(v, info.channels, block.data(),
                                                                 static_cast<int>(block.size()));
        if (got <= 0) break;
        const size_t count = static_cast<size_t>(got) * info.channels;
        if (r.clip.pcm.size() + count > kMaxSamples) {
            stb_vorbis_close(v);
            return fail("longer than 20 minutes");
        }
        r.clip.pcm.insert(r.clip.pcm.end(), block.begin(),
                          block.begin() + static_cast<std::ptrdiff_t>(count));
    }
    stb_vorbis_close(v);
    if (r.clip.pcm.empty()) return fail("no samples");
    return r;
}

}  // namespace eng
