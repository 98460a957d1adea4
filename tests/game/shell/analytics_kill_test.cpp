// A process appending analytics events in a loop is killed at random moments, over and over, each time
// on the same file; the file must always read back every event written before the kill, in order, with
// nothing damaged but (at most) the line being written. Writes cut short are also made on purpose:
// a small write(2) to a local file is next to never torn by SIGKILL, and what the next writer does
// after a torn line is the part most worth seeing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/services/firebase_analytics.h"

namespace shelltest {
namespace {

namespace Analytics = Container::Firebase::Analytics;

constexpr const char* kEvent = "kill_round";
constexpr const char* kParam = "n";

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The number a well-formed event of this test carries (name, one parameter holding a number, the
/// sink's own sequence number and time), or -1 for anything else.
long long NumberOf(const eng::Json& e) {
    if (!e.is_object() || e.value("event", std::string()) != kEvent) return -1;
    if (!e.contains("seq") || !e["seq"].is_number_integer() || !e.contains("time") || !e["time"].is_number())
        return -1;
    auto p = e.find("params");
    if (p == e.end() || !p->is_object() || p->size() != 1 || !p->contains(kParam)) return -1;
    const eng::Json& v = (*p)[kParam];
    if (!v.is_string()) return -1;
    const std::string s = v.get<std::string>();
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(s);
}

/// The killed process: a fresh engine on the data folder, then events numbered on from `next` (one past
/// the last event read back from the file). Never returns; exits with a code of its own when a write
/// fails.
[[noreturn]] void WriteUntilKilled(const std::string& dataDir, long long next) {
    eng::Log::SetMuted(true);
    Analytics::ResetProcessState();
    eng::EngineDesc desc;
    desc.dataDir = dataDir;
    desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
    eng::Engine engine(desc);
    // A short busy pause between events (a sleep would take far longer than asked for) keeps the file,
    // read back whole after every kill, to a size that reads fast, while a good share of the kills still
    // lands inside a write.
    for (long long n = next;; ++n) {
        if (!Analytics::LogEvent(kEvent, kParam, std::to_string(n))) ::_exit(3);
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(30);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
}

TEST(AnalyticsKill, KilledWritersKeepEveryEarlierEventAndNeverGlueOntoATornLine) {
    std::random_device rd;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("sf-analytics-kill-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    const std::filesystem::path file = dir / Analytics::kFileName;
    struct Cleanup {
        std::filesystem::path p;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(p, ec);
        }
    } cleanup{dir};

    eng::Random rng(20261224);
    size_t lastCount = 0;
    eng::Json lastEvent;  // the last event read back after the previous round
    int lastSkipped = 0;
    uintmax_t lastSize = 0;
    bool damagedTail = false;  // the file ends inside a line that is not a whole event
    int tears = 0, tearsClosed = 0, wholeTails = 0, roundsThatWrote = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // Numbered on from what the file reads back now (computed before the fork, so the child only
        // writes; reading the whole file would take it most of the time before the kill).
        if (pid == 0) WriteUntilKilled(dir.string(), lastCount > 0 ? NumberOf(lastEvent) + 1 : 1);
        usleep(static_cast<useconds_t>(rng.Range(200, 8000)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own in round " << round << " (exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

        auto r = Analytics::ReadEvents(file.string());
        if (!r.fileFound) {  // killed before its first event ever
            ASSERT_EQ(lastCount, 0u);
            continue;
        }
        // Nothing damaged but the line being written when a process died: a new damaged line can only
        // be a torn line that a later write closed, and a write after one must close it.
        const bool wrote = r.events.size() > lastCount;
        roundsThatWrote += wrote;
        ASSERT_GE(r.skippedLines, lastSkipped) << "round " << round;
        ASSERT_LE(r.skippedLines, lastSkipped + (damagedTail ? 1 : 0)) << "round " << round;
        if (damagedTail && wrote) {
            ASSERT_EQ(r.skippedLines, lastSkipped + 1)
                << "an event was glued onto a torn line, round " << round;
            ++tearsClosed;
        }
        // Every earlier event kept, each event well-formed, numbered 1, 2, 3, ... in file order: none
        // lost, none twice, nothing from a torn line joined with the next event.
        ASSERT_GE(r.events.size(), lastCount) << "events were lost in round " << round;
        if (lastCount > 0) {
            ASSERT_EQ(r.events[lastCount - 1], lastEvent) << "round " << round;
        }
        for (size_t i = 0; i < r.events.size(); ++i) {
            ASSERT_EQ(NumberOf(r.events[i]), static_cast<long long>(i + 1))
                << "event " << i << " after round " << round << ": " << r.events[i].dump();
        }

        // A tail the kill tore (next to never): the next writer must put itself on a fresh line.
        const std::string text = Slurp(file);
        ASSERT_EQ(r.tornLastLine, !text.empty() && text.back() != '\n');
        damagedTail = false;
        if (r.tornLastLine) {
            const size_t from = text.rfind('\n');
            const eng::Json tail =
                eng::Json::parse(text.substr(from == std::string::npos ? 0 : from + 1), nullptr, false);
            damagedTail = tail.is_discarded();
            tears += text.size() != lastSize;  // not the one a writer killed before its first event left
        } else if (round % 5 == 2) {
            // A tear made on purpose: the start of the line the next writer would write, cut short
            // (now and then cut just before its newline, when the whole event is there).
            const long long next = static_cast<long long>(r.events.size()) + 1;
            const std::string line = eng::Json{
                {"event", kEvent},
                {"params", {{kParam, std::to_string(next)}}},
                {"seq", 1},
                {"time", 0.0}}.dump();
            const bool whole = round % 25 == 7;
            const size_t cut =
                whole ? line.size() : static_cast<size_t>(rng.Range(1, static_cast<int>(line.size())));
            std::ofstream(file, std::ios::binary | std::ios::app) << line.substr(0, cut);
            ++tears;
            const int skipped = r.skippedLines;
            r = Analytics::ReadEvents(file.string());
            ASSERT_TRUE(r.tornLastLine);
            ASSERT_EQ(r.skippedLines, skipped) << "a torn last line counts as damaged only once closed";
            if (whole) {
                // Only the newline is missing: the event is read now, and the next writer goes on after it.
                ++wholeTails;
                ASSERT_EQ(r.events.size(), static_cast<size_t>(next));
                ASSERT_EQ(NumberOf(r.events.back()), next);
            } else {
                damagedTail = true;
                ASSERT_EQ(r.events.size(), static_cast<size_t>(next - 1));
            }
        }
        lastSize = std::filesystem::file_size(file);
        lastCount = r.events.size();
        lastSkipped = r.skippedLines;
        if (lastCount > 0) lastEvent = r.events.back();
    }
    // The writers got going, and the torn lines were seen closed by the writes after them.
    EXPECT_GT(roundsThatWrote, 100);
    EXPECT_GT(lastCount, 1000u);
    EXPECT_GT(tearsClosed, 10);
    EXPECT_GT(wholeTails, 2);
    EXPECT_LE(lastSkipped, tears);
    RecordProperty("events", std::to_string(lastCount));
    RecordProperty("tornLines", std::to_string(tears));
    RecordProperty("skippedLines", std::to_string(lastSkipped));
}

}  // namespace
}  // namespace shelltest
