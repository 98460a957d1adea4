#pragma once
// A replay: what decides a match at the game's level, so that it can be played again exactly. The board
// as the match began (every stone's side and position), each shot as (stone, shot vector, fixed step)
// with the step at which it came to rest, the seed and the mode's own choices, and the result. Exact
// only on the build kind that recorded it and with the same physics, so both are in it; a checksum
// covers the whole. A few hundred bytes a match; as text, a URL-safe share code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Replay {

/// The layout of the bytes; a replay of another one is refused. Format 1 (no placements, no marks) is
/// still read: its duels and levels play as they did.
inline constexpr int kFormatVersion = 2;
inline constexpr int kOldestFormatRead = 1;
/// Bumped by hand whenever the physics code or tuning changes in a way that the stones' own fields do
/// not show (the hull, the solver, the step): a replay of another version is refused instead of being
/// played wrong. The stones' and the board's physical fields are checked as well (PhysicsFingerprint).
inline constexpr uint32_t kPhysicsVersion = 1;
/// The share code's prefix: the text's own scheme (the bytes after it carry the format version).
inline constexpr std::string_view kCodePrefix = "SF1-";

enum class Mode : uint8_t { Baduk = 0, Janggi = 1, Line = 2, Stage = 3 };
/// The scene a mode's replay plays in ("AlPvp_Baduk_Game", ...).
const char* SceneOf(Mode mode);

struct Stone {
    uint8_t side = 0;  ///< 0 side 1 (or the stage's player), 1 side 2 (or the targets); Line: the player
    eng::Vec3 position{0, 0, 0};
    eng::Quat rotation{1, 0, 0, 0};  ///< w, x, y, z
};

/// A stone put somewhere by the mode before its shot, at a fixed step: Line wakes each stone as its
/// player's turn begins and moves it sideways before the flick. A resting body's state depends on how
/// long it has stood where, so the steps are kept, not only the last place.
struct Placement {
    int64_t step = 0;  ///< fixed steps since the match began
    eng::Vec3 position{0, 0, 0};
    bool wake = false;  ///< the stone came into play here (it stood aside, asleep, before)
};

/// Placements kept before one shot: a player tapping the arrows for a minute makes a few hundred, and six
/// players' worth (about 15 bytes each) stays well within the largest replay that is read (64 KB).
inline constexpr size_t kMostPlacements = 600;

struct Shot {
    uint8_t stone = 0;                  ///< index into Record::stones
    eng::Vec3 vector{0, 0, 0};          ///< what Al.Shot was given
    int64_t step = 0;                   ///< fixed steps since the match began when the shot was given
    int64_t restStep = 0;               ///< ... and when it was reported at rest (>= step)
    std::optional<eng::Vec3> from;      ///< where the stone was put just before (Line moves it sideways)
    std::vector<Placement> placements;  ///< how it got there since the last shot, in order (Line)
    uint32_t before = 0;                ///< StateHash of the stones as the shot was given
};

struct Record {
    Mode mode = Mode::Baduk;
    std::string buildKind;  ///< BuildKind() of the recording build
    uint32_t physicsVersion = kPhysicsVersion;
    uint32_t fingerprint = 0;  ///< PhysicsFingerprint of the board when the match began
    uint64_t seed = 0;
    /// Physics steps the board ran from the scene's load until the match began (the first frame's length
    /// decides it); a replay runs as many before it begins.
    int64_t preSteps = 0;
    /// The mode's choices: duel {playerMode, comLevel (-1 Master), 0, 0}; Line {players, goal distance
    /// as float bits, 0, 0}; Stage {level, 0, 0, 0}.
    int32_t params[4] = {0, 0, 0, 0};
    std::vector<Stone> stones;
    std::vector<Shot> shots;
    /// Steps at which the mode's own rule looked at the board (Line: every turn's distances and ranking).
    std::vector<int64_t> marks;
    int8_t winner = -1;  ///< the mode's result: duel 0/1 side, 2 draw; Line the first player; Stage 1 cleared
    uint16_t turns = 0;
    uint32_t startHash = 0;  ///< StateHash of the stones as the match began
    uint32_t endHash = 0;    ///< ... and as the result was decided
    int64_t overStep = 0;    ///< fixed steps since the match began when the result was decided
};

/// "native-x86_64-linux", "wasm32", ...: a replay is exact only on the kind that recorded it (the
/// platforms' maths libraries differ in the last bits).
std::string BuildKind();

/// The bytes of a record (with its checksum).
std::string Encode(const Record& r);

/// Why a replay is refused; its text for the player is Describe().
enum class Problem { None, NotAReplay, CutShort, Damaged, OtherFormat, OtherBuild, OtherPhysics, Unreadable };

struct Decoded {
    std::optional<Record> record;
    Problem problem = Problem::None;
    std::string detail;  ///< e.g. the other build kind
    [[nodiscard]] bool ok() const { return record.has_value(); }
    /// "this replay was recorded on another build (wasm32; this is native-x86_64-linux)", ...
    [[nodiscard]] std::string Describe() const;
};
/// Reads bytes; every check (format, length, checksum, build kind, physics version) must pass.
Decoded Decode(std::string_view bytes);

/// The URL-safe text of a record: kCodePrefix + base64url of the bytes.
std::string ShareCode(const Record& r);
/// Reads a share code (white space around it, and a leading '#' of a page address, are ignored).
Decoded FromShareCode(std::string_view code);
/// A replay file, or else a share code: what --replay takes.
Decoded Open(const std::string& fileOrCode);

/// 32-bit checksum (CRC-32, the common polynomial).
uint32_t Crc32(std::string_view bytes);

}  // namespace Replay
