#pragma once
// Decoded sound data and the decoders that make it: WAV (our own RIFF reader) and OGG Vorbis.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// A decoded clip: interleaved signed 16-bit PCM. Everything is converted to 16 bits on load.
struct ClipData {
    std::string name;          ///< asset name, e.g. "eff_hit" (no folder, no extension)
    int channels = 1;          ///< 1 (mono) or 2 (stereo, interleaved left/right)
    int sampleRate = 44100;    ///< frames per second, 1..384000
    std::vector<int16_t> pcm;  ///< channels * frames() samples

    /// Number of sample frames (one sample per channel).
    [[nodiscard]] size_t frames() const {
        return channels > 0 ? pcm.size() / static_cast<size_t>(channels) : 0;
    }
    /// Length in seconds at pitch 1.
    [[nodiscard]] double length() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

/// Outcome of a decode: `ok()` with data, or an error text fit for the log.
struct [[nodiscard]] ClipDecodeResult {
    ClipData clip;
    std::string error;  ///< empty on success
    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Reads a RIFF/WAVE file held in memory: PCM, 8 or 16 bits, mono or stereo.
/// Anything else (compressed formats, 24/32-bit, truncated chunks) is rejected with a reason.
ClipDecodeResult DecodeWav(std::span<const uint8_t> bytes, std::string_view name);

/// Decodes an Ogg Vorbis file held in memory (mono or stereo).
ClipDecodeResult DecodeOgg(std::span<const uint8_t> bytes, std::string_view name);

/// Chooses the decoder from the file's magic bytes ("RIFF" or "OggS").
ClipDecodeResult DecodeClip(std::span<const uint8_t> bytes, std::string_view name);

/// Reads and decodes a file; the clip's name is the file name without folder and extension.
ClipDecodeResult LoadClipFile(const std::string& path);

/// Encodes a clip as a canonical 16-bit PCM WAV file (44-byte header).
std::vector<uint8_t> EncodeWav(const ClipData& clip);

}  // namespace eng
