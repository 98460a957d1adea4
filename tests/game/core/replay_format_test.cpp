// A replay's bytes and its share code: what was written reads back the same, and every damaged or
// foreign replay is refused with the message that says why, never read as a replay.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "game/core/replay.h"
#include "support/temp_dir.h"

namespace {

using Replay::Problem;

// Builds a record that keeps the order Decode checks: each shot starts after the last one rested,
// placements run up to their shot's step, and the result comes last. The default three shots start
// at steps 150, 550 and 950 and rest at 330, 731 and 1132; the marks stand at 430, 831 and 1232,
// and the result at 1307. The refusal cases shift single steps of this sample, so new numbers here
// can change what those cases test.
Replay::Record Sample(int shots = 3) {
    Replay::Record r;
    r.mode = Replay::Mode::Janggi;
    r.buildKind = Replay::BuildKind();
    r.fingerprint = 0x12345678;
    r.seed = 0xfeedfacecafebeefull;
    r.params[0] = 1;
    r.params[1] = -1;
    // The second stone has a negative zero and a tilt while the others have the identity rotation,
    // so stones with and without a tilt are both written.
    r.stones = {{0, {1.5f, 0.25f, -3}, {1, 0, 0, 0}},
                {0, {-0.0f, 0.25f, -3}, {0.99f, 0.01f, -0.1f, 0}},
                {1, {2, 0.25f, 3.125f}, {1, 0, 0, 0}}};
    for (int i = 0; i < shots; ++i) {
        Replay::Shot s;
        s.stone = static_cast<uint8_t>(i % 3);
        s.vector = {0.1f * i, 0, -7.25f + i};
        s.step = 150 + 400 * i;
        s.restStep = s.step + 180 + i;
        // Only the second shot has a start of its own, so a record of two or more shots holds this
        // optional field both set and unset.
        if (i == 1) s.from = eng::Vec3(0.5f, 0.25f, -2);
        // Woken, slid twice, the last slide at the flick's own step (a Line turn).
        if (i == 2)
            s.placements = {{s.step - 150, {0, 0.25f, -4}, true},
                            {s.step - 20, {0.5f, 0.25f, -4}, false},
                            {s.step, {-0.0f, 0.25f, -4}, false}};
        s.before = 0xabcdef00u + i;
        r.shots.push_back(s);
        r.marks.push_back(s.restStep + 100);
    }
    r.winner = 1;
    r.turns = static_cast<uint16_t>(shots);
    r.startHash = 0x11111111;
    r.endHash = 0x22222222;
    // Without shots there is no last rest, and back() on an empty vector is undefined, so the
    // result falls at step 175. Otherwise it comes 75 steps after the last mark, which stands 100
    // steps after that rest.
    r.overStep = (r.shots.empty() ? 0 : r.shots.back().restStep) + 175;
    return r;
}

/// A record with a correct checksum whose content is changed by `edit`.
std::string Resealed(const std::function<void(Replay::Record&)>& edit) {
    Replay::Record r = Sample();
    // The edit goes in before encoding, so the checksum covers the bad value and Decode gets past
    // it to the check of the content. A byte changed after encoding would be refused for its
    // checksum instead.
    edit(r);
    return Replay::Encode(r);
}

TEST(ReplayFormat, AReplayReadsBackBitForBitAndIsAFewHundredBytes) {
    for (int shots : {0, 1, 3, 40}) {
        const Replay::Record r = Sample(shots);
        const std::string bytes = Replay::Encode(r);
        const Replay::Decoded d = Replay::Decode(bytes);
        ASSERT_TRUE(d.ok()) << d.Describe();
        // Comparing the encodings also covers what is not compared below, such as the winner and
        // the hashes, and it tells -0.0 from 0.0, which == on floats does not.
        EXPECT_EQ(Replay::Encode(*d.record), bytes);
        EXPECT_EQ(d.record->seed, r.seed);
        EXPECT_EQ(d.record->params[1], -1);
        ASSERT_EQ(d.record->shots.size(), r.shots.size());
        for (size_t i = 0; i < r.shots.size(); ++i) {
            EXPECT_EQ(d.record->shots[i].step, r.shots[i].step);
            EXPECT_EQ(d.record->shots[i].restStep, r.shots[i].restStep);
            EXPECT_EQ(d.record->shots[i].vector, r.shots[i].vector);
            EXPECT_EQ(d.record->shots[i].from.has_value(), r.shots[i].from.has_value());
            ASSERT_EQ(d.record->shots[i].placements.size(), r.shots[i].placements.size());
            for (size_t k = 0; k < r.shots[i].placements.size(); ++k) {
                EXPECT_EQ(d.record->shots[i].placements[k].step, r.shots[i].placements[k].step);
                EXPECT_EQ(d.record->shots[i].placements[k].wake, r.shots[i].placements[k].wake);
                EXPECT_EQ(d.record->shots[i].placements[k].position, r.shots[i].placements[k].position);
            }
        }
        EXPECT_EQ(d.record->marks, r.marks);
        // Placements exist only on the third shot, so shorter samples have nothing at this index.
        // The sign is read with signbit because -0.0 == 0.0 holds.
        if (shots >= 3) EXPECT_TRUE(std::signbit(d.record->shots[2].placements[2].position.x));
        // -0.0 and a tilted stone keep their bits.
        EXPECT_TRUE(std::signbit(d.record->stones[1].position.x));
        EXPECT_EQ(d.record->stones[1].rotation, r.stones[1].rotation);
        EXPECT_EQ(d.record->overStep, r.overStep);
        EXPECT_EQ(d.record->turns, r.turns);
    }
    // A 30-turn duel on three stones: an upright stone takes 14 bytes, a shot about 25.
    EXPECT_LT(Replay::Encode(Sample(30)).size(), 960u);
}

TEST(ReplayFormat, AReplayOfTheFirstFormatIsStillReadAsItWas) {
    // The first format had no placements and no marks: the same bytes without the marks' count.
    Replay::Record r = Sample(3);
    r.marks.clear();
    for (Replay::Shot& s : r.shots) s.placements.clear();
    std::string bytes = Replay::Encode(r);
    bytes.resize(bytes.size() - 4);  // the checksum
    // After the marks' count: the result's step (2 bytes here), winner, turns, the two hashes.
    const size_t count = bytes.size() - (2 + 1 + 2 + 4 + 4) - 1;
    // Stops the test if the tail is no longer laid out this way, before the erase can remove some
    // other byte. The result takes the last 13 bytes, so the count is the 14th byte from the end.
    ASSERT_EQ(bytes[count], 0);
    bytes.erase(count, 1);
    // Byte 4 holds the format number, as the message for format 9 in the refusal cases shows.
    bytes[4] = 1;
    // Worked out only after the erase and the new format byte, since a checksum of the earlier
    // bytes would no longer match.
    const uint32_t crc = Replay::Crc32(bytes);
    // The checksum is appended lowest byte first: 0x12345678 would follow as 78 56 34 12.
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((crc >> (8 * k)) & 0xff));
    const Replay::Decoded d = Replay::Decode(bytes);
    ASSERT_TRUE(d.ok()) << d.Describe();
    // Encode writes the current format, so equality here shows that the parts the first format
    // lacks came back empty and the rest unchanged.
    EXPECT_EQ(Replay::Encode(*d.record), Replay::Encode(r));
}

TEST(ReplayFormat, ShareCodesRoundTripAndAreUrlSafe) {
    for (int shots : {0, 1, 2, 3, 17}) {
        const Replay::Record r = Sample(shots);
        const std::string code = Replay::ShareCode(r);
        ASSERT_EQ(code.rfind(std::string(Replay::kCodePrefix), 0), 0u) << code;
        for (char c : code.substr(Replay::kCodePrefix.size()))
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << code;
        // A leading #, or blanks and a line break around the code, must not change what is read.
        for (const std::string& given : {code, "#" + code, "  " + code + "\n"}) {
            const Replay::Decoded d = Replay::FromShareCode(given);
            ASSERT_TRUE(d.ok()) << d.Describe();
            EXPECT_EQ(Replay::Encode(*d.record), Replay::Encode(r));
        }
        // A character added at its end never reads as the same replay, whatever the code's length.
        for (const char* extra : {"x", "A", "xx"}) {
            const Replay::Decoded longer = Replay::FromShareCode(code + extra);
            EXPECT_FALSE(longer.ok()) << code << extra;
            EXPECT_EQ(longer.problem, Problem::Damaged) << longer.Describe();
        }
        // What --replay takes: a code that names no file.
        const Replay::Decoded opened = Replay::Open(code);
        ASSERT_TRUE(opened.ok()) << opened.Describe();
        EXPECT_EQ(Replay::ShareCode(*opened.record), code);
    }
}

TEST(ReplayFormat, EveryDamagedOrForeignReplayIsRefusedWithItsMessage) {
    const std::string good = Replay::Encode(Sample());
    std::string otherFormat = good;
    otherFormat[4] = 9;
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::string badCode = Replay::ShareCode(Sample());
    badCode[10] = '*';
    // Each input is decoded while the table is being built; the loop below only compares the
    // stored results. The text in says may be just a part of the message, since some messages go
    // on with values of the running build.
    const struct {
        const char* name;
        Replay::Decoded decoded;
        Problem problem;
        const char* says;
    } cases[] = {
        {"nothing", Replay::Decode(""), Problem::NotAReplay, "this is not a replay"},
        {"some text", Replay::Decode("hello, this is a note"), Problem::NotAReplay, "this is not a replay"},
        {"far too large", Replay::Decode("SFRP" + std::string(100000, 'x')), Problem::NotAReplay,
         "larger than any replay"},
        {"cut in its header", Replay::Decode(good.substr(0, 4)), Problem::CutShort,
         "this replay is cut short"},
        {"cut before its checksum", Replay::Decode(good.substr(0, good.size() - 3)), Problem::CutShort,
         "this replay is cut short"},
        {"a byte changed", Replay::Decode(flipped), Problem::Damaged, "its checksum does not match"},
        {"bytes after its end", Replay::Decode(good + "x"), Problem::Damaged, "bytes after its end"},
        {"another format", Replay::Decode(otherFormat), Problem::OtherFormat,
         "this replay was saved in another format (format 9, this build reads 1 to 2)"},
        {"another build kind",
         Replay::Decode(Resealed([](Replay::Record& r) { r.buildKind = "wasm32-other"; })),
         Problem::OtherBuild, "recorded on another kind of build (wasm32-other; this is "},
        {"other physics", Replay::Decode(Resealed([](Replay::Record& r) { r.physicsVersion = 77; })),
         Problem::OtherPhysics, "recorded with other physics (version 77"},
        {"an unknown mode", Replay::Decode(Resealed([](Replay::Record& r) { r.mode = Replay::Mode(9); })),
         Problem::Damaged, "an unknown mode"},
        {"a shot of a stone not there",
         Replay::Decode(Resealed([](Replay::Record& r) { r.shots[1].stone = 3; })), Problem::Damaged,
         "a shot of a stone that is not there"},
        {"shots out of order",
         Replay::Decode(Resealed([](Replay::Record& r) { r.shots[2].step = r.shots[1].step - 5; })),
         Problem::Damaged, "shots out of order"},
        {"a stone placed before the last shot", Replay::Decode(Resealed([](Replay::Record& r) {
             // Step 549, just before the previous shot at 550.
             r.shots[2].placements[0].step = r.shots[1].step - 1;
         })),
         Problem::Damaged, "a stone placed out of order"},
        {"a stone placed after its shot", Replay::Decode(Resealed([](Replay::Record& r) {
             // Step 951 for a shot at 950. A placement at 950 itself is allowed, as the sample's
             // last one shows.
             r.shots[2].placements[2].step = r.shots[2].step + 1;
         })),
         Problem::Damaged, "a stone placed out of order"},
        {"placements out of order", Replay::Decode(Resealed([](Replay::Record& r) {
             // The steps now run 930, 800, 950.
             std::swap(r.shots[2].placements[0], r.shots[2].placements[1]);
         })),
         Problem::Damaged, "a stone placed out of order"},
        {"a mark after the result",
         Replay::Decode(Resealed([](Replay::Record& r) { r.marks.back() = r.overStep + 1; })),
         Problem::Damaged, "a mark out of order"},
        {"a result before its last shot",
         Replay::Decode(Resealed([](Replay::Record& r) { r.overStep = r.shots.back().restStep - 1; })),
         Problem::Damaged, "a result before its last shot"},
        {"a code with a foreign character", Replay::FromShareCode(badCode), Problem::Damaged,
         "the share code has a character that no code has"},
        {"a code cut short", Replay::FromShareCode(Replay::ShareCode(Sample()).substr(0, 40)),
         Problem::CutShort, "this replay is cut short"},
        {"neither a file nor a code", Replay::Open("no-such-replay.sfr"), Problem::NotAReplay,
         "no replay file or share code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.decoded.ok());
        EXPECT_EQ(c.decoded.problem, c.problem);
        EXPECT_NE(c.decoded.Describe().find(c.says), std::string::npos) << c.decoded.Describe();
    }
}

// Tries every shorter length and every single flipped bit, the checksum's own four bytes included.
// Only the refusal is checked, because the problem depends on the place: a flip in byte 4 can give
// another format, one in the middle a failed checksum.
TEST(ReplayFormat, NoCutAndNoChangedBitReadsAsAReplay) {
    const std::string good = Replay::Encode(Sample());
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Replay::Decode(good.substr(0, n)).ok()) << n;
    for (size_t at = 0; at < good.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ (1 << bit));
            EXPECT_FALSE(Replay::Decode(bad).ok()) << "byte " << at << " bit " << bit;
        }
}

TEST(ReplayFormat, AFileIsReadAndAnUnreadableOneSaysWhy) {
    sftest::TempDir dir;
    const std::filesystem::path file = dir.path / "r.sfr";
    // The unnamed stream closes at the end of this statement, so the bytes are written before Open
    // reads them. Binary mode keeps a byte of value 10 from being widened to a line ending on
    // Windows.
    std::ofstream(file, std::ios::binary) << Replay::Encode(Sample());
    const Replay::Decoded d = Replay::Open(file.string());
    ASSERT_TRUE(d.ok()) << d.Describe();
    EXPECT_EQ(Replay::Encode(*d.record), Replay::Encode(Sample()));

    // A folder exists but cannot be read as a file, so it gives Unreadable with its path, while a
    // name that is not there gives NotAReplay.
    const Replay::Decoded folder = Replay::Open(dir.path.string());
    EXPECT_FALSE(folder.ok());
    EXPECT_EQ(folder.problem, Problem::Unreadable);
    EXPECT_NE(folder.Describe().find("this replay cannot be read (" + dir.path.string()), std::string::npos)
        << folder.Describe();
}

}  // namespace
