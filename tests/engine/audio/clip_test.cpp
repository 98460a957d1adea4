// Decoding clips: our RIFF reader (good files and a table of malformed ones) and OGG through stb_vorbis.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio.h"

namespace eng {
namespace {

// Builds RIFF files chunk by chunk, so each test can break exactly one thing.
struct Riff {
    std::vector<uint8_t> bytes;
    Riff() {
        Put("RIFF");
        Put32(0);  // patched by Done
        Put("WAVE");
    }
    // Writes exactly four bytes and no terminator, the width of a RIFF id. Shorter ids need
    // trailing spaces, as in "fmt ".
    void Put(const char* s) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(s[i]));
    }
    // Little-endian, low byte first: 0x1234 becomes 34 12. Bits above the lowest sixteen are
    // dropped.
    void Put16(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Put32(uint32_t v) {
        Put16(v & 0xffff);
        Put16(v >> 16);
    }
    // A negative blockAlign means "work it out": 16-bit stereo gives 2 * 16 / 8 = 4. Passing a
    // value lets a test contradict the other fields. The size goes into the chunk header and also
    // sets the zero fill after the 16 standard bytes, so it should not be below 16.
    Riff& Fmt(int tag, int channels, int rate, int bits, int blockAlign = -1, int size = 16) {
        Put("fmt ");
        Put32(static_cast<uint32_t>(size));
        Put16(static_cast<uint32_t>(tag));
        Put16(static_cast<uint32_t>(channels));
        Put32(static_cast<uint32_t>(rate));
        const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
        // Bytes per second, which follows the align value even when that was overridden. For 22050
        // Hz mono at 16 bits it is 44100.
        Put32(static_cast<uint32_t>(rate * align));
        Put16(static_cast<uint32_t>(align));
        Put16(static_cast<uint32_t>(bits));
        // Fills the extension of a longer format chunk with zeros; a test can then patch the bytes
        // it needs.
        for (int i = 16; i < size; ++i) bytes.push_back(0);
        return *this;
    }
    // The size field holds the length without the pad byte. RIFF chunks start on even offsets, so
    // a reader must skip that byte after an odd body or it will misread the next id.
    Riff& Chunk(const char* id, const std::vector<uint8_t>& body, bool pad = true) {
        Put(id);
        Put32(static_cast<uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (pad && (body.size() & 1)) bytes.push_back(0);
        return *this;
    }
    Riff& Data(const std::vector<uint8_t>& body) { return Chunk("data", body); }
    std::vector<uint8_t> Done() {
        // The RIFF size leaves out the id and the size field itself, 8 bytes together. Call this
        // after the last chunk, because anything added later is not counted in the returned copy.
        // The number is copied in host byte order, which is the file's order on a little-endian
        // machine.
        const uint32_t size = static_cast<uint32_t>(bytes.size() - 8);
        std::memcpy(&bytes[4], &size, 4);
        return bytes;
    }
};

// Stores each sample in two's complement, low byte first: -1000 is 0xFC18 and becomes 18 FC.
std::vector<uint8_t> Le16(std::initializer_list<int> samples) {
    std::vector<uint8_t> out;
    for (int s : samples) {
        out.push_back(static_cast<uint8_t>(s & 0xff));
        out.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
    }
    return out;
}

TEST(Wav, Reads16BitMono) {
    // Includes both ends of the 16-bit range, where a sign or byte-order mistake would show.
    auto bytes = Riff().Fmt(1, 1, 22050, 16).Data(Le16({0, 1000, -1000, 32767, -32768})).Done();
    ClipDecodeResult r = DecodeWav(bytes, "tick");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip.name, "tick");
    EXPECT_EQ(r.clip.channels, 1);
    EXPECT_EQ(r.clip.sampleRate, 22050);
    EXPECT_EQ(r.clip.pcm, (std::vector<int16_t>{0, 1000, -1000, 32767, -32768}));
    EXPECT_DOUBLE_EQ(r.clip.length(), 5.0 / 22050);
}

TEST(Wav, Reads8BitStereoAsSigned16) {
    // 8-bit WAV is unsigned around 128.
    auto bytes = Riff().Fmt(1, 2, 8000, 8).Data({128, 0, 255, 129}).Done();
    ClipDecodeResult r = DecodeWav(bytes, "x");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip.channels, 2);
    EXPECT_EQ(r.clip.frames(), 2u);
    // Each byte becomes (v - 128) * 256: 128 gives 0, 0 gives -32768, 255 gives 127 * 256 = 32512
    // and 129 gives 256.
    EXPECT_EQ(r.clip.pcm, (std::vector<int16_t>{0, -32768, 32512, 256}));
}

TEST(Wav, SkipsUnknownChunksWithOddSizesAndReadsExtensibleFormat) {
    Riff w;
    w.Chunk("LIST", {1, 2, 3});  // odd size: one pad byte follows
    // WAVE_FORMAT_EXTENSIBLE whose sub-format GUID begins with PCM (1).
    w.Fmt(0xFFFE, 1, 44100, 16, -1, 40);
    // The sub-format GUID fills the last 16 bytes of the 40-byte body, so it can be found from the
    // end of the buffer only while no other chunk has been added.
    w.bytes[w.bytes.size() - 16] = 1;
    // Another chunk to skip, this time between the format and the samples.
    w.Chunk("fact", {0, 0, 0, 0});
    w.Data(Le16({7, -7}));
    ClipDecodeResult r = DecodeWav(w.Done(), "x");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip.pcm, (std::vector<int16_t>{7, -7}));
}

TEST(Wav, EncodeThenDecodeGivesTheSameClip) {
    ClipData c;
    c.name = "round";
    c.channels = 2;
    c.sampleRate = 48000;
    // Steps of 331 spread the values from -32768 up to 32439, so both signs and many different low
    // and high bytes make the round trip. The 200 samples are 100 stereo frames.
    for (int i = 0; i < 200; ++i) c.pcm.push_back(static_cast<int16_t>((i * 331) % 65536 - 32768));
    std::vector<uint8_t> bytes = EncodeWav(c);
    // 12 bytes of RIFF header, 24 of format chunk and 8 of data header make 44; 200 samples of two
    // bytes make 400.
    EXPECT_EQ(bytes.size(), 44u + 400u);
    ClipDecodeResult r = DecodeWav(bytes, "round");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip.channels, 2);
    EXPECT_EQ(r.clip.sampleRate, 48000);
    EXPECT_EQ(r.clip.pcm, c.pcm);
}

struct BadWav {
    // Also used as the gtest case name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<uint8_t> bytes;
    // A piece of the expected message, not the whole of it.
    const char* reason;
};

class WavErrors : public ::testing::TestWithParam<BadWav> {};

TEST_P(WavErrors, AreRejectedWithAReason) {
    ClipDecodeResult r = DecodeWav(GetParam().bytes, "bad");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("WAV 'bad'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
    // A failed decode must not hand back samples it had already read.
    EXPECT_TRUE(r.clip.pcm.empty());
}

// drop must not exceed the size, since the unsigned subtraction would wrap round to a huge length.
std::vector<uint8_t> Truncated(std::vector<uint8_t> v, size_t drop) {
    v.resize(v.size() - drop);
    return v;
}

// 52 bytes: 12 of RIFF header, 24 of format chunk, 8 of data header and 8 of samples.
const std::vector<uint8_t> kGood = Riff().Fmt(1, 1, 22050, 16).Data(Le16({1, 2, 3, 4})).Done();

// Each reason ties a case to the check it is meant to hit, so a file refused on other grounds
// still fails the test. TruncatedData loses 3 of its 8 sample bytes while the header still
// promises 8. WrongBlockAlign claims 2 bytes per frame where 16-bit stereo needs 4. PartialFrame
// has 6 bytes at 4 per frame, one and a half frames.
INSTANTIATE_TEST_SUITE_P(
    Files, WavErrors,
    ::testing::Values(
        BadWav{"Empty", {}, "not a RIFF/WAVE file"},
        BadWav{"NotRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
        BadWav{"NotWave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        BadWav{"NoChunks", Riff().Done(), "no 'fmt ' chunk"},
        BadWav{"NoData", Riff().Fmt(1, 1, 22050, 16).Done(), "no 'data' chunk"},
        BadWav{"DataBeforeNoFmt", Riff().Data(Le16({1})).Done(), "no 'fmt ' chunk"},
        BadWav{"TruncatedData", Truncated(kGood, 3), "truncated"},
        BadWav{"ShortFmt", Riff().Chunk("fmt ", {1, 0, 1, 0}).Data(Le16({1})).Done(), "too short"},
        BadWav{"Compressed", Riff().Fmt(2, 1, 22050, 4, 256).Data(Le16({1})).Done(), "unsupported encoding 2"},
        BadWav{"FloatSamples", Riff().Fmt(3, 1, 22050, 32).Data(Le16({1, 1})).Done(), "unsupported encoding 3"},
        BadWav{"TwentyFourBit", Riff().Fmt(1, 1, 22050, 24).Data({1, 2, 3}).Done(), "24-bit"},
        BadWav{"ThreeChannels", Riff().Fmt(1, 3, 22050, 16).Data(Le16({1, 2, 3})).Done(), "3 channels"},
        BadWav{"ZeroRate", Riff().Fmt(1, 1, 0, 16).Data(Le16({1})).Done(), "sample rate 0"},
        BadWav{"WrongBlockAlign", Riff().Fmt(1, 2, 22050, 16, 2).Data(Le16({1, 2})).Done(), "block align 2"},
        BadWav{"PartialFrame", Riff().Fmt(1, 2, 22050, 16).Data({1, 2, 3, 4, 5, 6}).Done(), "whole number"},
        BadWav{"NoSamples", Riff().Fmt(1, 1, 22050, 16).Data({}).Done(), "no samples"},
        BadWav{"TwoFmt", Riff().Fmt(1, 1, 22050, 16).Fmt(1, 1, 22050, 16).Data(Le16({1})).Done(), "two 'fmt '"},
        BadWav{"TwoData", Riff().Fmt(1, 1, 22050, 16).Data(Le16({1})).Data(Le16({1})).Done(), "two 'data'"},
        BadWav{"ExtensibleNotPcm",
               [] {
                   Riff w;
                   w.Fmt(0xFFFE, 1, 22050, 16, -1, 40);
                   // The message must name the sub-format 3 found inside the extension, not the
                   // outer 0xFFFE tag.
                   w.bytes[w.bytes.size() - 16] = 3;
                   return w.Data(Le16({1})).Done();
               }(),
               "unsupported encoding 3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wav, EveryTruncationOfAGoodFileIsRejectedCleanly) {
    // Cutting a file anywhere must give an error, never a crash or a garbage clip.
    for (size_t n = 0; n < kGood.size(); ++n) {
        // n runs from 0 to 51. From 44 on, all the headers are whole and only samples are lost, so
        // the decoder has to compare the promised size with the bytes it really has.
        std::vector<uint8_t> cut(kGood.begin(), kGood.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(DecodeWav(cut, "cut").ok()) << "accepted " << n << " bytes";
    }
}

std::string Fixture(const char* name) {
    return std::string(STONEFLICK_SOURCE_DIR) + "/tests/engine/audio/data/" + name;
}

// A file that can't be opened gives an empty vector and no error, so a lost fixture only shows up
// later as a decoding failure.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frequency estimate from upward zero crossings of one channel.
double Frequency(const ClipData& c, int channel) {
    int crossings = 0;
    const size_t frames = c.frames();
    // Starts at 1 because each frame is compared with the one before. Samples are interleaved, so
    // frame i of a channel sits at i * channels + channel.
    for (size_t i = 1; i < frames; ++i) {
        const int a = c.pcm[(i - 1) * c.channels + channel], b = c.pcm[i * c.channels + channel];
        // A sine rises through zero once per period. Zero counts as already up, so -5, 0, 5 is one
        // crossing, not two.
        if (a < 0 && b >= 0) ++crossings;
    }
    // About 220 crossings in 0.5 s give 440 Hz. One crossing more or less shifts the result by 2
    // Hz there and by 4 Hz over 0.25 s, so callers need a tolerance. The clip must not be empty.
    return crossings / c.length();
}

TEST(Ogg, DecodesMonoAndStereoFixtures) {
    // Fixtures, synthesised with sox: a 0.5 s 440 Hz mono tone at 22050 Hz
    // (sox -n -r 22050 -c 1 tone_mono.ogg synth 0.5 sine 440 vol 0.5) and 0.25 s of 440/880 Hz stereo
    // at 44100 Hz (sox -n -r 44100 -c 2 tone_stereo.ogg synth 0.25 sine 440 sine 880 vol 0.5).
    ClipDecodeResult mono = DecodeOgg(ReadAll(Fixture("tone_mono.ogg")), "tone_mono");
    ASSERT_TRUE(mono.ok()) << mono.error;
    EXPECT_EQ(mono.clip.channels, 1);
    EXPECT_EQ(mono.clip.sampleRate, 22050);
    EXPECT_NEAR(mono.clip.length(), 0.5, 0.01);
    EXPECT_NEAR(Frequency(mono.clip, 0), 440, 10);

    ClipDecodeResult stereo = DecodeOgg(ReadAll(Fixture("tone_stereo.ogg")), "tone_stereo");
    ASSERT_TRUE(stereo.ok()) << stereo.error;
    EXPECT_EQ(stereo.clip.channels, 2);
    EXPECT_EQ(stereo.clip.sampleRate, 44100);
    EXPECT_NEAR(stereo.clip.length(), 0.25, 0.01);
    EXPECT_NEAR(Frequency(stereo.clip, 0), 440, 15);
    // Different tones left and right mean that swapped or mixed channels would be noticed.
    EXPECT_NEAR(Frequency(stereo.clip, 1), 880, 15);
}

TEST(Ogg, MalformedDataIsRejected) {
    const std::vector<uint8_t> good = ReadAll(Fixture("tone_mono.ogg"));
    // The cuts and offsets below assume a file of some length; this also stops the test early if
    // the fixture could not be read.
    ASSERT_GT(good.size(), 200u);
    std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S'};
    // The byte after the "OggS" mark is the version, and 0x5a is 90, the number expected in the
    // message.
    garbage.resize(300, 0x5a);
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() - 50] ^= 0x10;  // one bit in the last page's audio
    std::vector<uint8_t> trailing = good;
    // The extra byte lies after the last whole page, where only another page could begin.
    trailing.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "no Ogg pages"},
        {"garbage", garbage, "unknown Ogg version 90"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 100), "cut short"},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 10), "truncated"},
        {"bit flipped", flipped, "checksum mismatch"},
        {"trailing byte", trailing, "bad page"},
        // Found by fuzzing: this made stb_vorbis corrupt its heap. It must never reach the decoder.
        {"fuzzed", ReadAll(Fixture("damaged.ogg")), "checksum mismatch"},
    };
    for (const Case& c : cases) {
        ClipDecodeResult r = DecodeOgg(c.bytes, "bad");
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error.find("OGG 'bad'"), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(Clip, DecodeClipPicksTheDecoderByMagic) {
    // The sample rate shows that the WAV decoder ran and produced the clip.
    EXPECT_EQ(DecodeClip(kGood, "w").clip.sampleRate, 22050);
    ClipDecodeResult ogg = DecodeClip(ReadAll(Fixture("tone_stereo.ogg")), "o");
    EXPECT_TRUE(ogg.ok()) << ogg.error;
    EXPECT_EQ(ogg.clip.channels, 2);
    // Begins like an MP3 file with an ID3 tag, which matches neither format.
    ClipDecodeResult other = DecodeClip(std::vector<uint8_t>{'I', 'D', '3', 4, 0, 0}, "mp3");
    ASSERT_FALSE(other.ok());
    EXPECT_NE(other.error.find("neither WAV nor OGG"), std::string::npos);
}

TEST(Clip, LoadClipFileNamesTheClipAfterTheFileAndReportsMissingFiles) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("sf_clip_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the data is flushed to disk before the file is
        // loaded.
        std::ofstream out(dir / "eff_test.wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(kGood.data()), static_cast<std::streamsize>(kGood.size()));
    }
    ClipDecodeResult r = LoadClipFile((dir / "eff_test.wav").string());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip.name, "eff_test");
    ClipDecodeResult missing = LoadClipFile((dir / "nothing.wav").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
