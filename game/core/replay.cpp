/*
 * Turns a match record into a compact byte string and back, and wraps those bytes as a text share
 * code. Encode and Decode walk the same fields in the same order, so a change to one needs the
 * same change in the other and a new format number. Steps are stored as differences from the event
 * before, which keeps them short. Open takes a file or a code, and both end in Decode, which reads
 * all fields first, then tests length and checksum, and only then judges what the values mean. A
 * refusal carries a Problem and a detail that Describe puts into words.
 */
#include "game/core/replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/files.h"

namespace Replay {
namespace {

// Four plain characters without a terminator, so sizeof kMagic is exactly the 4 bytes that Encode
// writes and Decode skips.
constexpr char kMagic[4] = {'S', 'F', 'R', 'P'};
/// A replay is a few hundred bytes; anything larger than this is no replay of ours.
constexpr size_t kMaxBytes = 64 * 1024;
/// Steps before a match begins: a duel's first frame holds a few, a level runs while its start popup
/// waits for the player; an hour of them is more than any replay of ours.
constexpr int64_t kMaxPreSteps = 3600 * 50;

// Builds the byte string, low byte first and by shifts, so the layout does not depend on the
// machine's byte order.
class Writer {
  public:
    void U8(uint32_t v) { out_.push_back(static_cast<char>(v & 0xff)); }
    // U8 keeps the low 8 bits only, so the value needs no mask here: 0x1234 goes out as 0x34,
    // 0x12.
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xffff);
        U16(v >> 16);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void F32(float f) {
        // The bits are copied, not converted, so the float comes back exactly, negative zero
        // included; a replay has to start from the very same numbers.
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Vec(const eng::Vec3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    /// An upright stone (the usual case) takes one byte.
    void Rot(const eng::Quat& q) {
        // -0.0 compares equal to 0, so the signs are tested too: a rotation holding a negative
        // zero takes the long form, since the one-byte form would give it back as plain zero.
        const bool upright = q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0 && !std::signbit(q.x) &&
                             !std::signbit(q.y) && !std::signbit(q.z);
        U8(upright ? 0 : 1);
        if (upright) return;
        for (float f : {q.w, q.x, q.y, q.z}) F32(f);
    }
    /// Zigzag varint: small steps take a byte or two.
    void Var(int64_t v) {
        // Folds the sign into the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. The shift is done
        // unsigned so that a large value does not overflow a signed one.
        uint64_t z = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
        while (z >= 0x80) {
            // Seven bits a byte, lowest first, the top bit saying that more follow. 300 folds to
            // 600 and goes out as 0xD8, 0x04.
            U8(static_cast<uint32_t>(z & 0x7f) | 0x80);
            z >>= 7;
        }
        U8(static_cast<uint32_t>(z));
    }
    void Text(std::string_view s) {
        U8(static_cast<uint32_t>(s.size()));
        out_.append(s.substr(0, 255));
    }
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

/// Reads what Writer wrote; running out of bytes sets `cut` and reads zeros from then on.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    uint32_t U8() {
        if (at_ >= in_.size()) {
            cut = true;
            return 0;
        }
        return static_cast<uint8_t>(in_[at_++]);
    }
    uint32_t U16() {
        // The low half is read in a statement of its own, because C++ does not fix which operand
        // of | is evaluated first and the bytes must be taken in order.
        const uint32_t lo = U8();
        return lo | (U8() << 8);
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    uint64_t U64() {
        const uint64_t lo = U32();
        return lo | (static_cast<uint64_t>(U32()) << 32);
    }
    float F32() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    eng::Vec3 Vec() {
        // Named values keep the reads in the order they were written: x, then y, then z.
        const float x = F32(), y = F32();
        return {x, y, F32()};
    }
    eng::Quat Rot() {
        if (!(U8() & 1)) return {1, 0, 0, 0};
        const float w = F32(), x = F32(), y = F32();
        return {w, x, y, F32()};
    }
    int64_t Var() {
        uint64_t z = 0;
        // Ten bytes at most, enough for 64 bits; a run of bytes with the top bit set cannot hold
        // the loop longer. Past the end U8 gives 0, which ends it at once.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint32_t b = U8();
            z |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        // Undoes the folding: 600 gives 300, and 1 gives 0 ^ -1 = -1.
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    std::string Text() {
        const size_t n = U8();
        // A text that runs past the end is dropped whole, and moving to the end keeps its
        // remaining bytes from being read as the next fields.
        if (at_ + n > in_.size()) {
            cut = true;
            at_ = in_.size();
            return {};
        }
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    [[nodiscard]] size_t at() const { return at_; }
    bool cut = false;

  private:
    std::string_view in_;
    size_t at_ = 0;
};

Decoded Refuse(Problem p, std::string detail = {}) { return {std::nullopt, p, std::move(detail)}; }

constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Six bits a character and no '=' padding. Bits not yet written wait in the low end of `acc`;
// older ones shift out at the top and are masked off.
std::string ToBase64Url(std::string_view bytes) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        acc = (acc << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kBase64Url[(acc >> bits) & 63]);
        }
    }
    // The last 2 or 4 bits are filled up with zeros on the right. The single byte 0xFF gives "_w":
    // 63, then the two bits left over as 110000 = 48.
    if (bits > 0) out.push_back(kBase64Url[(acc << (6 - bits)) & 63]);
    return out;
}

/// The bytes of base64url `text`; nullopt for a character no code has. `*canonical` is false when the
/// text could not have been written by ToBase64Url: a character left over, or filler bits not zero (a
/// code with a character added or changed at its end must not read as the same replay).
std::optional<std::string> FromBase64Url(std::string_view text, bool* canonical) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const char* p = std::strchr(kBase64Url, c);
        // strchr also finds the string's terminator, so a zero character needs its own test or it
        // would count as index 64.
        if (!p || c == '\0') return std::nullopt;
        acc = (acc << 6) | static_cast<uint32_t>(p - kBase64Url);
        bits += 6;
        // After the loop `bits` tells what is left over: 0, 2 or 4 for a whole code, 6 when one
        // character is too many.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    *canonical = bits < 6 && (acc & ((1u << bits) - 1)) == 0;
    return out;
}

}  // namespace

const char* SceneOf(Mode mode) {
    switch (mode) {
        case Mode::Baduk:
            return "AlPvp_Baduk_Game";
        case Mode::Janggi:
            return "AlPvp_Janggi_Game";
        case Mode::Line:
            return "AlLine";
        case Mode::Stage:
            return "AlStage";
    }
    return "";
}

// Decode compares this text for equality, so changing a name here makes the replays already saved
// under the old one refused. The web build is one kind whatever system it runs on.
std::string BuildKind() {
#if defined(__EMSCRIPTEN__)
    return "wasm32";
#else
#if defined(__x86_64__)
    std::string kind = "native-x86_64";
#elif defined(__aarch64__)
    std::string kind = "native-arm64";
#else
    std::string kind = "native-other";
#endif
#if defined(__linux__)
    kind += "-linux";
#elif defined(__APPLE__)
    kind += "-apple";
#elif defined(_WIN32)
    kind += "-windows";
#endif
    return kind;
#endif
}

uint32_t Crc32(std::string_view bytes) {
    // Built once, on the first call: entry i is what eight single-bit steps make of the byte i, so
    // the loop below can take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; from zero they would leave the sum
    // unchanged. Empty input gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Encode(const Record& r) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<uint8_t>(c));
    w.U8(kFormatVersion);
    w.Text(r.buildKind);
    w.U32(r.physicsVersion);
    w.U32(r.fingerprint);
    w.U8(static_cast<uint8_t>(r.mode));
    w.U64(r.seed);
    w.Var(r.preSteps);
    for (int32_t p : r.params) w.U32(static_cast<uint32_t>(p));
    w.U8(static_cast<uint32_t>(r.stones.size()));
    for (const Stone& s : r.stones) {
        w.U8(s.side);
        w.Vec(s.position);
        w.Rot(s.rotation);
    }
    w.U16(static_cast<uint32_t>(r.shots.size()));
    int64_t last = 0;
    for (const Shot& s : r.shots) {
        w.U8(s.stone);
        w.Vec(s.vector);
        // With the last stone at rest at step 350, a shot at 400 that rests at 520 is stored as 50
        // and 120.
        w.Var(s.step - last);
        w.Var(s.restStep - s.step);
        last = s.restStep;
        // Bit 0 says that a start position follows, bit 1 that placements do; Decode reads those
        // parts only when their bit is set.
        w.U8((s.from ? 1 : 0) | (s.placements.empty() ? 0 : 2));
        if (s.from) w.Vec(*s.from);
        if (!s.placements.empty()) {
            // Held to the count that Decode accepts, as a longer list would make the whole replay
            // refused.
            const size_t n = std::min(s.placements.size(), kMostPlacements);
            w.Var(static_cast<int64_t>(n));
            // The first counted back from the shot (it comes shortly before), the others on from it.
            for (size_t k = 0; k < n; ++k) {
                const Placement& p = s.placements[k];
                // For a shot at step 400 with placements at 380 and 390 this writes 20, then 10.
                w.Var(k == 0 ? s.step - p.step : p.step - s.placements[k - 1].step);
                w.U8(p.wake ? 1 : 0);
                w.Vec(p.position);
            }
        }
        w.U32(s.before);
    }
    w.Var(static_cast<int64_t>(r.marks.size()));
    int64_t mark = 0;
    for (int64_t m : r.marks) {
        w.Var(m - mark);
        mark = m;
    }
    // Counted from the last shot's rest, or from 0 when there was no shot.
    w.Var(r.overStep - last);
    w.U8(static_cast<uint8_t>(r.winner));
    w.U16(r.turns);
    w.U32(r.startHash);
    w.U32(r.endHash);
    // The sum covers everything before it, the magic included, and is worked out before its own
    // four bytes are added.
    w.U32(Crc32(w.bytes()));
    return w.bytes();
}

std::string Decoded::Describe() const {
    switch (problem) {
        case Problem::None:
            return "a replay";
        case Problem::NotAReplay:
            // The one problem that may come without a detail, so the brackets appear only when
            // there is something to put in them.
            return "this is not a replay" + (detail.empty() ? std::string() : " (" + detail + ")");
        case Problem::CutShort:
            return "this replay is cut short";
        case Problem::Damaged:
            return "this replay is damaged or was changed (" + detail + ")";
        case Problem::OtherFormat:
            return "this replay was saved in another format (" + detail + ")";
        case Problem::OtherBuild:
            return "this replay was recorded on another kind of build (" + detail + ")";
        case Problem::OtherPhysics:
            return "this replay was recorded with other physics (" + detail + ")";
        case Problem::Unreadable:
            return "this replay cannot be read (" + detail + ")";
    }
    return "this replay is refused";
}

Decoded Decode(std::string_view bytes) {
    // Tested before anything is read, so oversized input costs no parsing.
    if (bytes.size() > kMaxBytes) return Refuse(Problem::NotAReplay, "larger than any replay");
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Refuse(Problem::NotAReplay);
    Reader in(bytes.substr(sizeof kMagic));
    const uint32_t format = in.U8();
    // The format has to be known before the other fields, as it decides which of them exist; a
    // missing one would read as 0 and be reported as another format.
    if (in.cut) return Refuse(Problem::CutShort);
    if (format < kOldestFormatRead || format > kFormatVersion)
        return Refuse(Problem::OtherFormat, "format " + std::to_string(format) + ", this build reads " +
                                                std::to_string(kOldestFormatRead) + " to " +
                                                std::to_string(kFormatVersion));
    Record r;
    r.buildKind = in.Text();
    r.physicsVersion = in.U32();
    r.fingerprint = in.U32();
    const uint32_t mode = in.U8();
    r.seed = in.U64();
    r.preSteps = in.Var();
    for (int32_t& p : r.params) p = static_cast<int32_t>(in.U32());
    // The count is one byte, so at most 255 stones are made before the checksum has been tested.
    r.stones.resize(in.U8());
    for (Stone& s : r.stones) {
        s.side = static_cast<uint8_t>(in.U8());
        s.position = in.Vec();
        s.rotation = in.Rot();
    }
    // Once the input has run out no shots are made; otherwise the two-byte count limits them to
    // 65535.
    r.shots.resize(in.cut ? 0 : in.U16());
    // Remembered instead of returned at once, so that a cut or a failed checksum, the likelier
    // cause of an odd value, is reported first.
    const char* malformed = nullptr;
    int64_t last = 0;
    for (Shot& s : r.shots) {
        if (in.cut) break;
        s.stone = static_cast<uint8_t>(in.U8());
        s.vector = in.Vec();
        s.step = last + in.Var();
        s.restStep = s.step + in.Var();
        last = s.restStep;
        const uint32_t flags = in.U8();
        // Nothing is read loosely: a flag no writer of this format sets is no replay of ours.
        if ((flags & ~(format >= 2 ? 3u : 1u)) != 0) malformed = "a shot with unknown flags";
        if (flags & 1) s.from = in.Vec();
        if (flags & 2) {
            const int64_t n = in.Var();
            // A length no writer makes: read none (the checksum will not hold, or it is said after it).
            const bool sane = n >= 1 && n <= static_cast<int64_t>(kMostPlacements);
            if (!sane) malformed = "a placement count out of range";
            s.placements.resize(sane ? static_cast<size_t>(n) : 0);
            for (size_t k = 0; k < s.placements.size(); ++k) {
                Placement& p = s.placements[k];
                p.step = k == 0 ? s.step - in.Var() : s.placements[k - 1].step + in.Var();
                const uint32_t wake = in.U8();
                if (wake > 1) malformed = "a placement with unknown flags";
                p.wake = wake == 1;
                p.position = in.Vec();
            }
        }
        s.before = in.U32();
    }
    // Format 1 holds no marks; the list stays empty and the result follows the shots directly.
    if (format >= 2) {
        const int64_t marks = in.Var();
        // A mark a turn at most: a count beyond any match is a damaged length, not a reason to allocate.
        const bool sane = marks >= 0 && marks <= 65535;
        if (!sane) malformed = "a mark count out of range";
        int64_t mark = 0;
        // Each value is the distance from the mark before: 5, 3 reads as marks at 5 and 8. The
        // count alone is not relied on; the loop also ends when the bytes do.
        for (int64_t k = 0; sane && k < marks && !in.cut; ++k) r.marks.push_back(mark += in.Var());
    }
    r.overStep = last + in.Var();
    r.winner = static_cast<int8_t>(in.U8());
    r.turns = static_cast<uint16_t>(in.U16());
    r.startHash = in.U32();
    r.endHash = in.U32();
    // Taken before the checksum is read, so that the sum is not part of its own input. The reader
    // started behind the magic, hence the added 4 bytes.
    const size_t body = sizeof kMagic + in.at();
    const uint32_t crc = in.U32();
    // Has to come first of the closing tests: past the end all fields read as zeros, so the others
    // would blame the wrong thing.
    if (in.cut) return Refuse(Problem::CutShort);
    if (sizeof kMagic + in.at() != bytes.size()) return Refuse(Problem::Damaged, "bytes after its end");
    if (crc != Crc32(bytes.substr(0, body))) return Refuse(Problem::Damaged, "its checksum does not match");
    if (malformed) return Refuse(Problem::Damaged, malformed);
    // The checksum held: what follows are honest replays that this build cannot play exactly.
    if (r.buildKind != BuildKind())
        return Refuse(Problem::OtherBuild, r.buildKind + "; this is " + BuildKind());
    if (r.physicsVersion != kPhysicsVersion)
        return Refuse(Problem::OtherPhysics, "version " + std::to_string(r.physicsVersion) +
                                                 ", this build has " + std::to_string(kPhysicsVersion));
    // The raw number is kept until here and cast only when it names a mode.
    if (mode > static_cast<uint32_t>(Mode::Stage)) return Refuse(Problem::Damaged, "an unknown mode");
    r.mode = static_cast<Mode>(mode);
    // `prev` is the step where the last shot came to rest, `prevShot` the step where it was given.
    int64_t prev = 0, prevShot = 0;
    for (const Shot& s : r.shots) {
        // Lets players of the record index the stones by `stone` without a test of their own.
        if (s.stone >= r.stones.size())
            return Refuse(Problem::Damaged, "a shot of a stone that is not there");
        // Equal steps are allowed, so a shot may be given on the very step the last one rests.
        if (s.step < prev || s.restStep < s.step) return Refuse(Problem::Damaged, "shots out of order");
        // Placed after the last shot was given and before its own, in order.
        int64_t placed = prevShot;
        // Measured from the last shot's start, not its rest: after a shot at 400 that rests at
        // 520, a placement at 450 is accepted for a shot at 600, one at 390 is not.
        for (const Placement& p : s.placements) {
            if (p.step < placed || p.step > s.step)
                return Refuse(Problem::Damaged, "a stone placed out of order");
            placed = p.step;
        }
        prev = s.restStep;
        prevShot = s.step;
    }
    if (r.overStep < prev) return Refuse(Problem::Damaged, "a result before its last shot");
    int64_t marked = 0;
    // Marks may share a step and may fall on the result's own step, but not after it.
    for (int64_t m : r.marks) {
        if (m < marked || m > r.overStep) return Refuse(Problem::Damaged, "a mark out of order");
        marked = m;
    }
    // The stored number is signed, so a negative count can arrive and is refused along with one
    // above 180000.
    if (r.preSteps < 0 || r.preSteps > kMaxPreSteps) return Refuse(Problem::Damaged, "a start out of range");
    return {std::move(r), Problem::None, {}};
}

std::string ShareCode(const Record& r) { return std::string(kCodePrefix) + ToBase64Url(Encode(r)); }

Decoded FromShareCode(std::string_view code) {
    // Blanks are taken off the two ends only; one inside the code is refused as a character no
    // code has.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!code.empty() && blank(code.front())) code.remove_prefix(1);
    while (!code.empty() && blank(code.back())) code.remove_suffix(1);
    // One leading '#' is accepted, as a code copied together with a web address's fragment sign
    // has it.
    if (!code.empty() && code.front() == '#') code.remove_prefix(1);
    if (code.substr(0, kCodePrefix.size()) != kCodePrefix)
        return Refuse(Problem::NotAReplay, "no replay file or share code");
    bool canonical = true;
    const auto bytes = FromBase64Url(code.substr(kCodePrefix.size()), &canonical);
    if (!bytes) return Refuse(Problem::Damaged, "the share code has a character that no code has");
    Decoded d = Decode(*bytes);
    // A cut code says it is cut; a whole one with something added or changed at its end is refused.
    if (d.ok() && !canonical) return Refuse(Problem::Damaged, "the share code's end has been changed");
    return d;
}

Decoded Open(const std::string& fileOrCode) {
    // With an error code std::filesystem::exists reports failure as false instead of throwing, so
    // a text that cannot be a path is tried as a share code.
    std::error_code ec;
    if (!fileOrCode.empty() && fileOrCode.find('\n') == std::string::npos &&
        std::filesystem::exists(fileOrCode, ec)) {
        // An existing file wins over reading the same text as a code. Its content goes to Decode
        // as raw bytes, under the same size limit.
        eng::RegularFileRead file = eng::ReadRegularFile(fileOrCode, kMaxBytes);
        if (!file.ok()) return Refuse(Problem::Unreadable, fileOrCode + ": " + file.why);
        return Decode(file.text);
    }
    return FromShareCode(fileOrCode);
}

}  // namespace Replay
