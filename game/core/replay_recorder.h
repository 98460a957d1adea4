#pragma once
// Recording and playing back replays (replay.h). A mode begins the recording once its stones stand on
// the board, and finishes it at its result; in between every shot (Al.Shot) and every shot's rest is
// noted with its fixed step, counted from the beginning. The finished replay is kept as the last one
// and written into the data folder (the newest kReplaysKept). A playback is the same mode's scene opened
// with a replay set here: the mode begins it instead of its own match, and a ReplayDirector on the
// board gives the recorded shots at their steps.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/replay.h"

class Al;

namespace Replay {

/// Replays kept in the data folder's "replays" folder; the oldest goes when a new one comes.
inline constexpr int kReplaysKept = 20;

/// A stone of the match with its side, in the order a replay numbers them.
struct MatchStone {
    Al* al = nullptr;
    uint8_t side = 0;
};

/// Starts recording a match whose stones now stand (the previous recording, if any, is dropped).
/// Not while a playback runs: a replay is not recorded again.
void BeginRecording(Mode mode, const int32_t (&params)[4], const std::vector<MatchStone>& stones,
                    int64_t preSteps);
/// True between BeginRecording and FinishRecording.
[[nodiscard]] bool Recording();
/// Shots noted so far in the recording.
[[nodiscard]] int RecordedShotCount();
/// Al.Shot and the shot's rest, from the stone itself; nothing while no match is recorded or for a
/// stone that is not one of the match's.
void NoteShot(const Al& al, const eng::Vec3& vector);
void NoteRest(const Al& al);
/// Where the stone stands before its next shot (a mode that moves the stone before a shot calls it).
/// `to` is the place the stone was given (what a playback gives it again, to the bit).
void NoteMove(const Al& al, const eng::Vec3& to);
/// The stone has just come into play at `at` (Line wakes each stone at its player's turn).
void NoteWake(const Al& al, const eng::Vec3& at);
/// The mode's rule has just looked at the board (Line measures the distances after each turn): a
/// playback does it at the same step.
void NoteMark();
/// The match's result: the replay is complete, kept as the last one and saved. Returns it.
std::optional<Record> FinishRecording(int winner, int turns);
/// Drops the recording (a match left before its end).
void AbandonRecording();
/// The last finished replay of this run, if any.
const std::optional<Record>& LastRecorded();
/// Where FinishRecording saved the last replay ("" when the save failed or nothing was saved).
const std::string& LastSavedFile();

/// The replay to play when its mode's scene opens next; std::nullopt ends playback.
void SetPlayback(std::optional<Record> record);
/// The replay being played, or nullptr.
const Record* Playback();

/// How a playback ended: at the recorded state (`exact`) or not, with the mode's result text.
struct PlaybackEnd {
    bool exact = false;
    std::string result;
    std::string refused;  ///< not played at all: why (the board is not the replay's)
};
/// The mode's playback has played its last shot to rest.
void NotePlaybackOver(const PlaybackEnd& end);
/// The last playback's end in this run, if one ended.
const std::optional<PlaybackEnd>& LastPlaybackEnd();
/// Told when a playback ends (the driver's --replay run); empty for nobody.
void OnPlaybackOver(std::function<void(const PlaybackEnd&)> listener);

/// Physics steps simulated so far in this process (0 without a physics world).
long long PhysicsSteps();
/// Runs `n` physics steps at once, as the fixed steps would (a replay catching up with its match's start).
void StepPhysics(long long n);
/// A replay's scene that has run `ran` physics steps since it was built runs on to the `preSteps` that
/// the recorded match ran before it began. Empty, or why it cannot (it ran more already).
std::string CatchUp(long long ran, const Record& record);
/// The stones stand bit for bit where `poses` says, in the replay's order.
bool StandAt(const std::vector<MatchStone>& stones, const std::vector<Stone>& poses);
/// Every stone's position and rotation as the bits of its floats ("3f800000 ..."), alive or not: what
/// the automation dump shows of a match's end, to be compared to the last bit.
std::vector<std::string> StoneBits(const std::vector<MatchStone>& stones);
/// StoneBits of the last finished recording as its result was decided.
const std::vector<std::string>& LastRecordedEnd();
/// Hash of the stones' exact state (positions and rotations to the last bit, alive or not).
uint32_t StateHash(const std::vector<MatchStone>& stones);
/// Hash of the physical make-up of the loaded scenes: every rigid body's and collider's fields and
/// pose, and every stone's tuning; the replay's board must have the same one.
uint32_t PhysicsFingerprint();

/// The replay files in the data folder, newest first.
std::vector<std::string> SavedReplays();

/// Back to a fresh process: nothing recorded, no playback.
void ResetProcessState();

}  // namespace Replay
