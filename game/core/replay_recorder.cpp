/*
 * Notes a match into one process-wide state while it is played, and holds the replay that a
 * playback reads from there. BeginRecording takes the starting poses, hashes and base step; moves,
 * marks, shots and rests are then added with steps counted from that base, and FinishRecording
 * takes the end state and writes the file. Outside a recording those notes do nothing. The
 * bit-exact helpers further down (StateHash, StandAt, PhysicsFingerprint) serve both sides: what
 * they give here is what ReplayDirector compares before it plays and before each shot.
 */
#include "game/core/replay_recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/core/al.h"

namespace Replay {
namespace {

// Everything that is kept between calls. `stones`, `handles`, `movedTo`, `placed` and
// `record.stones` run in parallel: index i is the same stone in each, and is the number a Shot
// stores.
struct State {
    bool recording = false;
    Record record;
    std::vector<MatchStone> stones;
    std::vector<eng::Handle<Al>> handles;
    long long baseStep = 0;
    // An index into record.shots, or -1 when no rest is awaited.
    int pendingShot = -1;  // the shot whose rest is awaited
    // Position of each stone at its last noted move; empty again once its shot is noted.
    std::vector<std::optional<eng::Vec3>> movedTo;
    std::vector<std::vector<Placement>> placed;  // since each stone's last shot
    std::optional<Record> last;
    std::vector<std::string> lastEnd;
    std::string lastFile;
    std::optional<Record> playback;
    std::optional<PlaybackEnd> playbackEnd;
    std::function<void(const PlaybackEnd&)> onPlaybackOver;
};

State& S() {
    static State s;
    return s;
}

long long Step() { return eng::Engine::Current().clock().fixedStepCount; }

// Looks the stone up by identity through the handles. The callers treat -1 as "not a stone of this
// match" and note nothing.
int IndexOf(const Al& al) {
    const auto& h = S().handles;
    for (size_t i = 0; i < h.size(); ++i)
        if (h[i].Get() == &al) return static_cast<int>(i);
    return -1;
}

// FNV-1a: each byte is xored in before the multiplication. `h` is the hash so far, so calls chain;
// from 2166136261 the single byte 0x61 gives 0xe40c292c.
uint32_t Fnv(uint32_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}
// Hashes the value's own bytes, so its type's width counts: a uint8_t adds one byte, a float four.
// Use it only for types without padding, whose bytes would be indeterminate.
template <class T>
uint32_t Mix(uint32_t h, const T& v) {
    return Fnv(h, &v, sizeof v);
}

std::filesystem::path Folder() {
    return std::filesystem::path(eng::Engine::Current().settings().folder()) / "replays";
}

/// Saves the replay as the newest file and drops the oldest beyond kReplaysKept.
std::string Save(const Record& r) {
    std::error_code ec;
    const auto folder = Folder();
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        eng::Log::Warning("Replay: cannot make " + folder.string() + ": " + ec.message());
        return {};
    }
    // Numbered so that the names sort by age; the number goes on from the newest file there.
    long long next = 1;
    // "replay_00000012" gives 12, so the next number is at least 13. A name whose number cannot be
    // parsed throws, and is passed over.
    for (const std::string& f : SavedReplays()) {
        const std::string stem = std::filesystem::path(f).stem().string();
        try {
            next = std::max(next, std::stoll(stem.substr(stem.find('_') + 1)) + 1);
        } catch (const std::exception&) {
        }
    }
    char name[48];
    // Eight digits with leading zeros make the order of the text the order of the numbers: without
    // them "replay_10" would sort before "replay_9".
    std::snprintf(name, sizeof name, "replay_%08lld.sfr", next);
    const std::string file = (folder / name).string();
    std::string why;
    if (!eng::WriteFileAtomic(file, Encode(r), &why)) {
        eng::Log::Warning("Replay: cannot write " + file + ": " + why);
        return {};
    }
    // Listed again so that the new file counts too. The list is newest first, so with 21 files
    // only index 20, the oldest, is removed.
    const std::vector<std::string> all = SavedReplays();
    for (size_t i = kReplaysKept; i < all.size(); ++i) std::filesystem::remove(all[i], ec);
    eng::Log::Info("Replay: saved " + file + " (" + std::to_string(Encode(r).size()) +
                   " bytes); share code " + ShareCode(r));
    return file;
}

}  // namespace

void BeginRecording(Mode mode, const int32_t (&params)[4], const std::vector<MatchStone>& stones,
                    int64_t preSteps) {
    State& s = S();
    // Cleared before the playback check, so that a recording left open does not go on during a
    // playback.
    s.recording = false;
    if (s.playback) return;
    s.record = Record{};
    s.record.mode = mode;
    s.record.buildKind = BuildKind();
    s.record.seed = eng::Engine::Current().seed();
    s.record.preSteps = preSteps;
    std::copy(std::begin(params), std::end(params), s.record.params);
    s.stones = stones;
    s.handles.clear();
    // A null stone still takes its place, with the default pose, so that the indices stay those of
    // `stones`.
    for (const MatchStone& m : stones) {
        s.handles.emplace_back(m.al);
        Stone st{m.side};
        if (m.al) {
            st.position = m.al->transform().position();
            st.rotation = m.al->transform().rotation();
        }
        s.record.stones.push_back(st);
    }
    s.movedTo.assign(stones.size(), std::nullopt);
    s.placed.assign(stones.size(), {});
    // The end hash starts as the start hash; FinishRecording replaces it.
    s.record.startHash = s.record.endHash = StateHash(stones);
    s.record.fingerprint = PhysicsFingerprint();
    // Every step in the record is relative to this one. A playback adds its own base, so the two
    // matches may begin at different engine steps.
    s.baseStep = Step();
    s.pendingShot = -1;
    // Shot::stone is a uint8_t, so an index has to fit in one byte.
    s.recording = stones.size() <= 255;
    if (!s.recording) eng::Log::Warning("Replay: too many stones to record");
}

bool Recording() { return S().recording; }
int RecordedShotCount() { return static_cast<int>(S().record.shots.size()); }

namespace {
// `movedTo` takes where the transform stands at this call, the list takes `at`. A playback uses
// the first, as Shot::from, only for a shot that has no placements.
void NotePlacement(const Al& al, const eng::Vec3& at, bool wake) {
    State& s = S();
    if (!s.recording) return;
    const int i = IndexOf(al);
    if (i < 0) return;
    s.movedTo[i] = al.transform().position();
    if (s.placed[i].size() < kMostPlacements) {
        s.placed[i].push_back({Step() - s.baseStep, at, wake});
    } else {
        // More moves than a replay keeps: the board will differ before this shot and the replay says so.
        eng::Log::Warning("Replay: too many moves before one shot to record");
    }
}
}  // namespace

void NoteMove(const Al& al, const eng::Vec3& to) { NotePlacement(al, to, false); }
void NoteWake(const Al& al, const eng::Vec3& at) { NotePlacement(al, at, true); }

void NoteMark() {
    State& s = S();
    if (s.recording) s.record.marks.push_back(Step() - s.baseStep);
}

// Has to run before the shot disturbs any stone: `before` is compared in a playback with the board
// just before Al.Shot is called. It also takes over the stone's placements, so the next ones noted
// belong to its next shot.
void NoteShot(const Al& al, const eng::Vec3& vector) {
    State& s = S();
    if (!s.recording) return;
    const int i = IndexOf(al);
    if (i < 0) return;
    Shot shot;
    shot.stone = static_cast<uint8_t>(i);
    shot.vector = vector;
    // The rest step starts as the shot's own, so it is never below `step` even when no rest is
    // reported.
    shot.step = shot.restStep = Step() - s.baseStep;
    shot.from = s.movedTo[i];
    // The pointers are fetched anew from the handles, so a stone that no longer exists is hashed
    // as gone instead of being read through an old pointer.
    std::vector<MatchStone> now = s.stones;
    for (size_t k = 0; k < now.size(); ++k) now[k].al = s.handles[k].Get();
    shot.before = StateHash(now);
    shot.placements = std::move(s.placed[i]);
    s.placed[i].clear();
    s.movedTo[i].reset();
    s.record.shots.push_back(shot);
    s.pendingShot = static_cast<int>(s.record.shots.size()) - 1;
}

// Only the stone of the latest shot counts, and only its first report: stones it pushed may come
// to rest too, and are ignored.
void NoteRest(const Al& al) {
    State& s = S();
    if (!s.recording || s.pendingShot < 0) return;
    Shot& shot = s.record.shots[s.pendingShot];
    if (IndexOf(al) != shot.stone) return;
    shot.restStep = Step() - s.baseStep;
    s.pendingShot = -1;
}

std::optional<Record> FinishRecording(int winner, int turns) {
    State& s = S();
    if (!s.recording) return std::nullopt;
    // From here on the notes are ignored, so nothing is added to the record while its end is
    // taken.
    s.recording = false;
    // The match's end is the board as the result was decided, at that step (a replay ends there too).
    std::vector<MatchStone> now = s.stones;
    for (size_t k = 0; k < now.size(); ++k) now[k].al = s.handles[k].Get();
    s.record.endHash = StateHash(now);
    s.lastEnd = StoneBits(now);
    s.record.overStep =
        std::max<int64_t>(Step() - s.baseStep, s.record.shots.empty() ? 0 : s.record.shots.back().restStep);
    s.record.winner = static_cast<int8_t>(winner);
    // Clamped to what the uint16_t field holds: 70000 turns are kept as 65535.
    s.record.turns = static_cast<uint16_t>(std::clamp(turns, 0, 65535));
    s.last = s.record;
    // An empty name after a failed save; the record itself is still kept in `last` and returned.
    s.lastFile = Save(s.record);
    return s.last;
}

// Only the flag is cleared: the shots noted so far still count in RecordedShotCount until the next
// recording begins.
void AbandonRecording() { S().recording = false; }
const std::optional<Record>& LastRecorded() { return S().last; }
const std::string& LastSavedFile() { return S().lastFile; }
const std::vector<std::string>& LastRecordedEnd() { return S().lastEnd; }

std::vector<std::string> StoneBits(const std::vector<MatchStone>& stones) {
    std::vector<std::string> out;
    for (const MatchStone& m : stones) {
        if (!m.al) {
            out.emplace_back("gone");
            continue;
        }
        const eng::Vec3 p = m.al->transform().position();
        const eng::Quat q = m.al->transform().rotation();
        std::string line;
        // The rotation goes w first here, while StateHash mixes w last. 1.0f is written as
        // "3f800000 ", nine characters and the terminator, which fills `hex`.
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            char hex[10];
            std::snprintf(hex, sizeof hex, "%08x ", bits);
            line += hex;
        }
        out.push_back(line + (m.al->IsDie() ? "dead" : "alive"));
    }
    return out;
}

void SetPlayback(std::optional<Record> record) { S().playback = std::move(record); }
// Points into the shared state, so it holds only until SetPlayback or ResetProcessState is called.
const Record* Playback() { return S().playback ? &*S().playback : nullptr; }

void NotePlaybackOver(const PlaybackEnd& end) {
    S().playbackEnd = end;
    // Called through a copy, so a listener may replace itself with OnPlaybackOver while it runs.
    // The end is stored first, so LastPlaybackEnd already gives it to the listener.
    if (auto listener = S().onPlaybackOver) listener(end);
}
const std::optional<PlaybackEnd>& LastPlaybackEnd() { return S().playbackEnd; }
void OnPlaybackOver(std::function<void(const PlaybackEnd&)> listener) {
    S().onPlaybackOver = std::move(listener);
}

long long PhysicsSteps() {
    const eng::PhysicsWorld* world = eng::PhysicsWorld::Get();
    return world ? world->stepCount() : 0;
}

void StepPhysics(long long n) {
    eng::PhysicsWorld* world = eng::PhysicsWorld::Get();
    if (!world) return;
    const float dt = eng::Engine::Current().clock().fixedDeltaTime;
    for (long long i = 0; i < n; ++i) world->OnFixedStep(dt);
}

// With preSteps 5, a scene that ran 3 steps runs 2 more; one that ran 7 gets the reason back,
// since steps cannot be undone.
std::string CatchUp(long long ran, const Record& record) {
    if (ran > record.preSteps)
        return "the scene ran " + std::to_string(ran) + " steps before the match began, the replay's " +
               std::to_string(record.preSteps);
    StepPhysics(record.preSteps - ran);
    return {};
}

bool StandAt(const std::vector<MatchStone>& stones, const std::vector<Stone>& poses) {
    if (stones.size() != poses.size()) return false;
    // Compares bits, not values: 0.0f and -0.0f differ here, as they do in StateHash.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (size_t i = 0; i < stones.size(); ++i) {
        if (!stones[i].al) return false;
        const eng::Vec3 p = stones[i].al->transform().position();
        const eng::Quat q = stones[i].al->transform().rotation();
        const Stone& want = poses[i];
        if (!same(p.x, want.position.x) || !same(p.y, want.position.y) || !same(p.z, want.position.z) ||
            !same(q.w, want.rotation.w) || !same(q.x, want.rotation.x) || !same(q.y, want.rotation.y) ||
            !same(q.z, want.rotation.z))
            return false;
    }
    return true;
}

// The order of the stones and of the fields is part of the result. The hashes are stored in saved
// replays, so a change to either makes those replays fail their checks.
uint32_t StateHash(const std::vector<MatchStone>& stones) {
    uint32_t h = 2166136261u;
    for (const MatchStone& m : stones) {
        if (!m.al) {
            // A missing stone leaves a marker, so the hash still tells which place in the order is
            // empty.
            h = Mix(h, 0xdeadu);
            continue;
        }
        const eng::Vec3 p = m.al->transform().position();
        const eng::Quat q = m.al->transform().rotation();
        h = Mix(h, p.x);
        h = Mix(h, p.y);
        h = Mix(h, p.z);
        h = Mix(h, q.x);
        h = Mix(h, q.y);
        h = Mix(h, q.z);
        h = Mix(h, q.w);
        h = Mix(h, static_cast<uint8_t>(m.al->IsDie()));
    }
    return h;
}

uint32_t PhysicsFingerprint() {
    // One hash per physical thing, sorted: the order the scene lists them in is not the point.
    std::vector<uint32_t> parts;
    for (eng::GameObject* g : eng::Engine::Current().SceneObjects()) {
        uint32_t h = 2166136261u;
        bool physical = false;
        for (eng::Component* c : g->GetComponents<eng::Component>()) {
            const bool body = dynamic_cast<eng::Rigidbody*>(c) || dynamic_cast<eng::Collider*>(c);
            // Other components, such as those for looks or sound, do not enter the hash.
            if (!body && !dynamic_cast<Al*>(c)) continue;
            if (Al* al = dynamic_cast<Al*>(c)) {
                // Only the tuning: the rest of a stone's fields is its links to the scene.
                const AlStat& st = al->obj_stat;
                for (float f : {st.mass, st.drag, st.stopPower, st.shotPower}) h = Mix(h, f);
            } else {
                const std::string fields = eng::JsonText(c->WriteFields());
                h = Fnv(h, c->TypeName(), std::strlen(c->TypeName()));
                h = Fnv(h, fields.data(), fields.size());
            }
            // An Al alone does not make an object physical: without a rigid body or a collider the
            // object is left out.
            physical = physical || body;
        }
        if (!physical) continue;
        // Where a fixed part of the board stands counts; a stone's place is the replay's own data.
        if (!g->GetComponent<Al>()) {
            const eng::Vec3 p = g->transform().position();
            const eng::Vec3 sc = g->transform().lossyScale();
            for (float f : {p.x, p.y, p.z, sc.x, sc.y, sc.z}) h = Mix(h, f);
        }
        parts.push_back(h);
    }
    // Equal parts stay in the list, so two identical objects hash differently from one.
    std::sort(parts.begin(), parts.end());
    uint32_t h = Mix(2166136261u, kPhysicsVersion);
    h = Mix(h, eng::Engine::Current().clock().fixedDeltaTime);
    for (uint32_t p : parts) h = Mix(h, p);
    return h;
}

std::vector<std::string> SavedReplays() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(Folder(), ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".sfr") out.push_back(e.path().string());
    // Sorting through reverse iterators puts the greatest name first, which is the newest number.
    // Save relies on this order when it drops old files.
    std::sort(out.rbegin(), out.rend());
    return out;
}

// Also drops the playback listener and the last saved file's name; the files in the folder stay.
void ResetProcessState() { S() = State{}; }

}  // namespace Replay
