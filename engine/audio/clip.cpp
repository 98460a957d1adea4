/*
 * Turns a sound file into decoded PCM by looking at its first four bytes, not its extension.
 * Failures come back as error text in the result.
 */
#include "engine/audio/clip.h"

#include <cstring>
#include <filesystem>

#include "engine/core/settings.h"

namespace eng {

ClipDecodeResult DecodeClip(std::span<const uint8_t> bytes, std::string_view name) {
    // The size test comes first so that memcmp stays inside a short or empty buffer.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, name);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name);
    ClipDecodeResult r;
    r.error = "clip '" + std::string(name) + "': neither WAV nor OGG data";
    return r;
}

ClipDecodeResult LoadClipFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).stem().string();
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        ClipDecodeResult r;
        r.error = "clip '" + path + "': cannot open or read file";
        return r;
    }
    // The span only views the string's bytes, so text has to live until decoding ends; the result
    // owns its own samples.
    return DecodeClip({reinterpret_cast<const uint8_t*>(text->data()), text->size()}, name);
}

}  // namespace eng
