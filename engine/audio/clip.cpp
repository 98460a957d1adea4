#include "engine/audio/clip.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace eng {

ClipDecodeResult DecodeClip(std::span<const uint8_t> bytes, std::string_view name) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, name);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name);
    ClipDecodeResult r;
    r.error = "clip '" + std::string(name) + "': neither WAV nor OGG data";
    return r;
}

ClipDecodeResult LoadClipFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ClipDecodeResult r;
        r.error = "clip '" + path + "': cannot open file";
        return r;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        ClipDecodeResult r;
        r.error = "clip '" + path + "': read error";
        return r;
    }
    return DecodeClip(bytes, name);
}

}  // namespace eng
