// Parsing input scripts: every form of line, and the errors for lines that are not one of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/input/input.h"

namespace eng {
namespace {

using K = ScriptEvent::Kind;
using A = ScriptEvent::Action;

// Gives text to ParseInputScript and paths to LoadInputScript and checks the result, which holds
// either the events in the order of their lines or one error with a line number and a reason. A
// script has one JSON object per line, each with a time that may not go back and exactly one
// action. The parser also follows which fingers are down from line to line, so a line that is well
// formed by itself can fail because of an earlier one.
TEST(InputScript, ParsesEveryFormAndSkipsCommentsAndBlankLines) {
    const char* text =
        "// a comment\n"
        "# another\n"
        "\n"
        "   \r\n"
        "{\"t\":1.5,\"touch\":0,\"phase\":\"Began\",\"x\":360,\"y\":500}\r\n"
        "{\"t\":1.6,\"touch\":0,\"phase\":\"Moved\",\"x\":370.5,\"y\":480}\n"
        "{\"t\":1.7,\"touch\":0,\"phase\":\"Ended\",\"x\":370,\"y\":480}\n"
        "{\"t\":2.0,\"key\":\"Escape\",\"down\":true}\n"
        "{\"t\":2.0,\"key\":\"escape\",\"down\":false}\n"
        "{\"t\":2.1,\"key\":\"Space\"}\n"
        "{\"t\":2.5,\"mouse\":0,\"down\":true,\"x\":10,\"y\":20}\n"
        "{\"t\":2.6,\"mouse\":\"move\",\"x\":30,\"y\":40}\n"
        "{\"t\":2.7,\"mouse\":1}\n"
        "{\"t\":3,\"wheel\":-1.5}\n"
        "{\"t\":4,\"tap\":[100,200]}\n"
        "{\"t\":5,\"drag\":{\"from\":[1,2],\"to\":[3,4],\"seconds\":0.3},\"touch\":2}\n";
    InputScriptResult r = ParseInputScript(text);
    ASSERT_TRUE(r.ok()) << r.Describe();
    // The text has 16 lines; the two comments and the two blank ones, one of them only spaces and
    // a carriage return, give no event.
    ASSERT_EQ(r.events.size(), 12u);

    const ScriptEvent& began = r.events[0];
    EXPECT_EQ(began.line, 5);
    EXPECT_EQ(began.kind, K::Touch);
    EXPECT_DOUBLE_EQ(began.t, 1.5);
    EXPECT_EQ(began.phase, TouchPhase::Began);
    EXPECT_EQ(began.position, glm::vec2(360, 500));
    EXPECT_EQ(r.events[1].position, glm::vec2(370.5f, 480));
    EXPECT_EQ(r.events[2].phase, TouchPhase::Ended);

    EXPECT_EQ(r.events[3].kind, K::Key);
    EXPECT_EQ(r.events[3].key, Key::Escape);
    EXPECT_EQ(r.events[3].action, A::Down);
    EXPECT_EQ(r.events[4].action, A::Up);
    // A key line without 'down' is neither Down nor Up but a Press of its own. The same holds for
    // a mouse button, as event 8 shows.
    EXPECT_EQ(r.events[5].action, A::Press);
    EXPECT_EQ(r.events[5].key, Key::Space);

    EXPECT_EQ(r.events[6].kind, K::Mouse);
    EXPECT_EQ(r.events[6].id, 0);
    EXPECT_TRUE(r.events[6].hasPosition);
    EXPECT_EQ(r.events[6].position, glm::vec2(10, 20));
    EXPECT_EQ(r.events[7].kind, K::MouseMove);
    EXPECT_EQ(r.events[7].position, glm::vec2(30, 40));
    EXPECT_EQ(r.events[8].id, 1);
    EXPECT_EQ(r.events[8].action, A::Press);
    // The position of a mouse button is optional. This flag tells a line without one from a line
    // that names (0, 0).
    EXPECT_FALSE(r.events[8].hasPosition);

    EXPECT_EQ(r.events[9].kind, K::Wheel);
    EXPECT_FLOAT_EQ(r.events[9].wheel, -1.5f);
    EXPECT_EQ(r.events[10].kind, K::Tap);
    // The tap line names no finger, so it gets finger 0. The drag below asks for finger 2 through
    // its 'touch' field.
    EXPECT_EQ(r.events[10].id, 0);
    EXPECT_EQ(r.events[10].position, glm::vec2(100, 200));
    EXPECT_EQ(r.events[11].kind, K::Drag);
    EXPECT_EQ(r.events[11].id, 2);
    EXPECT_EQ(r.events[11].position, glm::vec2(1, 2));
    EXPECT_EQ(r.events[11].to, glm::vec2(3, 4));
    EXPECT_DOUBLE_EQ(r.events[11].seconds, 0.3);
    // The last event stands on the last line, 16, so the count stayed right across both "\n" and
    // "\r\n" endings.
    EXPECT_EQ(r.events[11].line, 16);
}

TEST(InputScript, FocusLinesSendTheAppToTheBackgroundAndBack) {
    InputScriptResult r = ParseInputScript(
        "{\"t\":0.5,\"tap\":[1,2]}\n"
        "{\"t\":2,\"focus\":false}\n"
        "{\"t\":2,\"key\":\"Escape\"}\n"
        "{\"t\":5.25,\"focus\":true}\n");
    ASSERT_TRUE(r.ok()) << r.Describe();
    // Focus lines are not taken out or merged: each becomes an event in its place among the
    // others, even where two lines share the time 2.
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[1].kind, K::Focus);
    EXPECT_FALSE(r.events[1].focused);
    EXPECT_DOUBLE_EQ(r.events[1].t, 2.0);
    EXPECT_EQ(r.events[1].line, 2);
    EXPECT_EQ(r.events[3].kind, K::Focus);
    EXPECT_TRUE(r.events[3].focused);
    EXPECT_DOUBLE_EQ(r.events[3].t, 5.25);
    // Other input may share a focus line's time: focus is not a finger or a key.
    EXPECT_EQ(r.events[2].kind, K::Key);
}

TEST(InputScript, AFocusLossFreesTheFingersItLetGoOf) {
    // A finger that was down, or in a drag, may go down again after the app went to the background.
    InputScriptResult r = ParseInputScript(
        "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":1,\"y\":1}\n"
        "{\"t\":1,\"drag\":{\"from\":[0,0],\"to\":[9,9],\"seconds\":5},\"touch\":1}\n"
        "{\"t\":2,\"focus\":false}\n"
        "{\"t\":3,\"touch\":0,\"phase\":\"Began\",\"x\":1,\"y\":1}\n"
        "{\"t\":3,\"tap\":[2,2],\"touch\":1}\n");
    // The drag would hold finger 1 until 1 + 5 = 6, and finger 0 never got an Ended line. Only the
    // focus loss at 2 makes the press and the tap at 3 valid.
    EXPECT_TRUE(r.ok()) << r.Describe();
    EXPECT_EQ(r.events.size(), 5u);
}

// Having nothing to play is not an error. An empty event list alone therefore does not mean
// failure; ok() has to be asked.
TEST(InputScript, EmptyTextIsAnEmptyScript) {
    InputScriptResult r = ParseInputScript("");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.events.empty());
}

// One script that must be refused. The text may hold good lines before the bad one, for errors
// that depend on what came earlier.
struct BadScript {
    // Used as the last part of the test's name, so it must be unique and hold letters and digits
    // only.
    const char* name;
    const char* text;
    int line;
    const char* reason;  // a part of the message
};

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheLineAndTheReason) {
    const BadScript& c = GetParam();
    InputScriptResult r = ParseInputScript(c.text);
    // Stops here if the script was accepted, because the lines below read through r.error, which
    // is there only after a failure.
    ASSERT_FALSE(r.ok()) << "accepted: " << c.text;
    EXPECT_EQ(r.error->line, c.line);
    EXPECT_NE(r.error->message.find(c.reason), std::string::npos) << "message: " << r.error->message;
    EXPECT_NE(r.Describe().find("line " + std::to_string(c.line) + ":"), std::string::npos) << r.Describe();
    // A bad line costs the whole script, good lines before it included, so a caller cannot play
    // half of one by mistake.
    EXPECT_TRUE(r.events.empty());
}

// The smallest useful script, one valid line, written to disk by the file test at the end.
const char kOk[] = "{\"t\":0,\"key\":\"A\"}\n";

// Some cases turn on times. In TouchDuringADrag the drag holds its finger from 1 to 1.5, so a
// press at 1.2 is refused. A tap holds its finger at its own time too, so a second tap at 1 fails.
// A focus loss at 2 cuts a drag that would last until 6, yet a tap at exactly 2 is still refused,
// while one at 3 passes in the test above. A finger let go by a focus loss is up, so a later Ended
// for it is an error that names the line of the loss.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    ::testing::Values(
        BadScript{"NotJson", "{\"t\":1,", 1, "not valid JSON"},
        BadScript{"TrailingGarbage", "{\"t\":1,\"key\":\"A\"} x", 1, "not valid JSON"},
        BadScript{"NotAnObject", "[1,2]", 1, "expected a JSON object"},
        BadScript{"NoTime", "{\"key\":\"A\"}", 1, "missing time"},
        BadScript{"TimeNotNumber", "{\"t\":\"1\",\"key\":\"A\"}", 1, "'t' must be a number"},
        BadScript{"NegativeTime", "{\"t\":-1,\"key\":\"A\"}", 1, "outside"},
        BadScript{"TimeGoesBack", "{\"t\":2,\"key\":\"A\"}\n// fine\n{\"t\":1,\"key\":\"B\"}", 3,
                  "before the previous"},
        BadScript{"NoAction", "{\"t\":1}", 1, "no action"},
        BadScript{"TwoActions", "{\"t\":1,\"key\":\"A\",\"wheel\":1}", 1, "more than one action"},
        BadScript{"UnknownField", "{\"t\":1,\"key\":\"A\",\"dwn\":true}", 1, "unknown field 'dwn'"},
        BadScript{"UnknownKey", "{\"t\":1,\"key\":\"Hyper\"}", 1, "unknown key 'Hyper'"},
        BadScript{"DownNotBool", "{\"t\":1,\"key\":\"A\",\"down\":1}", 1, "'down' must be true or false"},
        BadScript{"UnknownPhase", "{\"t\":1,\"touch\":0,\"phase\":\"Begun\",\"x\":1,\"y\":1}", 1,
                  "unknown phase 'Begun'"},
        BadScript{"StationaryPhase", "{\"t\":1,\"touch\":0,\"phase\":\"Stationary\",\"x\":1,\"y\":1}", 1,
                  "Stationary"},
        BadScript{"TouchWithoutPhase", "{\"t\":1,\"touch\":0,\"x\":1,\"y\":1}", 1, "without 'phase'"},
        BadScript{"TouchWithoutY", "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":1}", 1,
                  "both 'x' and 'y'"},
        BadScript{"TouchIdFraction", "{\"t\":1,\"touch\":0.5,\"phase\":\"Began\",\"x\":1,\"y\":1}", 1,
                  "whole number"},
        BadScript{"TouchIdTooBig", "{\"t\":1,\"touch\":64,\"phase\":\"Began\",\"x\":1,\"y\":1}", 1,
                  "outside 0..63"},
        BadScript{"CoordinateNotNumber", "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":\"1\",\"y\":1}", 1,
                  "'x' must be a number"},
        BadScript{"CoordinateHuge", "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":1e9,\"y\":1}", 1,
                  "outside"},
        BadScript{"MoveWithoutBegan", "{\"t\":1,\"touch\":1,\"phase\":\"Moved\",\"x\":1,\"y\":1}", 1,
                  "touch 1 is not down"},
        BadScript{"BeganTwice",
                  "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":1,\"y\":1}\n{\"t\":2,\"touch\":0,\"phase\":"
                  "\"Began\",\"x\":1,\"y\":1}",
                  2, "began again without ending (it began on line 1)"},
        BadScript{"EndedTwice",
                  "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":1,\"y\":1}\n{\"t\":2,\"touch\":0,\"phase\":"
                  "\"Ended\",\"x\":1,\"y\":1}\n"
                  "{\"t\":3,\"touch\":0,\"phase\":\"Ended\",\"x\":1,\"y\":1}",
                  3, "is not down"},
        BadScript{"TapNotPair", "{\"t\":1,\"tap\":[1]}", 1, "'tap' must be [x, y]"},
        BadScript{"TapOnAFingerThatIsDown",
                  "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":1,\"y\":1}\n{\"t\":2,\"tap\":[5,5]}", 2,
                  "already down (since line 1)"},
        BadScript{"TouchDuringADrag",
                  "{\"t\":1,\"drag\":{\"from\":[0,0],\"to\":[9,9],\"seconds\":0.5}}\n{\"t\":1.2,\"touch\":0,"
                  "\"phase\":\"Began\",\"x\":1,\"y\":1}",
                  2, "still in the drag of line 1"},
        BadScript{"TapAtTheSameTimeAsATap", "{\"t\":1,\"tap\":[1,1]}\n{\"t\":1,\"tap\":[2,2]}", 2,
                  "still in the tap of line 1"},
        BadScript{"DragNotObject", "{\"t\":1,\"drag\":[1,2]}", 1, "'drag' must be an object"},
        BadScript{"DragMissingSeconds", "{\"t\":1,\"drag\":{\"from\":[0,0],\"to\":[1,1]}}", 1,
                  "needs 'from', 'to' and 'seconds'"},
        BadScript{"DragZeroSeconds", "{\"t\":1,\"drag\":{\"from\":[0,0],\"to\":[1,1],\"seconds\":0}}", 1,
                  "more than 0"},
        BadScript{"DragUnknownField",
                  "{\"t\":1,\"drag\":{\"from\":[0,0],\"to\":[1,1],\"seconds\":1,\"ease\":1}}", 1,
                  "unknown field 'ease'"},
        BadScript{"MouseButtonTooBig", "{\"t\":1,\"mouse\":3,\"down\":true}", 1, "outside 0..2"},
        BadScript{"MouseWord", "{\"t\":1,\"mouse\":\"jump\",\"x\":1,\"y\":1}", 1, "button 0..2 or \"move\""},
        BadScript{"MouseMoveWithoutXY", "{\"t\":1,\"mouse\":\"move\"}", 1, "both 'x' and 'y'"},
        BadScript{"MouseButtonOnlyX", "{\"t\":1,\"mouse\":0,\"x\":5}", 1, "both 'x' and 'y'"},
        BadScript{"WheelNotNumber", "{\"t\":1,\"wheel\":true}", 1, "'wheel' must be a number"},
        BadScript{"FocusNumber", "{\"t\":0,\"key\":\"A\"}\n{\"t\":1,\"focus\":0}", 2,
                  "'focus' must be true or false"},
        BadScript{"FocusString", "{\"t\":1,\"focus\":\"false\"}", 1, "'focus' must be true or false"},
        BadScript{"FocusNull", "{\"t\":1,\"focus\":null}", 1, "'focus' must be true or false"},
        BadScript{"FocusAndAKey", "{\"t\":1,\"focus\":false,\"key\":\"A\"}", 1, "more than one action"},
        BadScript{"FocusWithAPosition", "{\"t\":1,\"focus\":true,\"x\":1,\"y\":1}", 1,
                  "unknown field 'x' for a focus event"},
        BadScript{"EndedAfterAFocusLoss",
                  "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":1,\"y\":1}\n{\"t\":2,\"focus\":false}\n"
                  "{\"t\":3,\"focus\":true}\n{\"t\":3,\"touch\":0,\"phase\":\"Ended\",\"x\":1,\"y\":1}",
                  4, "the focus loss of line 2 let go of it"},
        BadScript{
            "TapAtTheTimeOfTheFocusLossThatCutItsDrag",
            "{\"t\":1,\"drag\":{\"from\":[0,0],\"to\":[9,9],\"seconds\":5}}\n{\"t\":2,\"focus\":false}\n"
            "{\"t\":2,\"tap\":[1,1]}",
            3, "still in the drag of line 1"},
        BadScript{"FocusTimeGoesBack", "{\"t\":3,\"focus\":false}\n{\"t\":2,\"focus\":true}", 2,
                  "before the previous"},
        BadScript{"ErrorAfterGoodLines",
                  "{\"t\":0,\"key\":\"A\"}\n\n{\"t\":0,\"key\":\"A\"}\n{\"t\":1,\"wheel\":null}", 4,
                  "'wheel'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScript, SurvivesArbitraryBytes) {
    // A cheap fuzz: mutated copies of a valid script never crash and always give ok or an error line.
    const std::string base =
        "{\"t\":1,\"touch\":0,\"phase\":\"Began\",\"x\":3,\"y\":4}\n{\"t\":1.2,\"drag\":{\"from\":[1,2],"
        "\"to\":[3,4],\"seconds\":0.3},"
        "\"touch\":1}\n{\"t\":2,\"key\":\"Escape\"}\n{\"t\":3,\"mouse\":\"move\",\"x\":1,\"y\":2}\n";
    // The seed is fixed and the standard defines the numbers mt19937 gives, so each run tries the
    // same 2000 texts and a failure can be repeated.
    std::mt19937 rng(12345);
    int errors = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string s = base;
        // One to four edits for each round, since rng() % 4 gives 0 to 3.
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Overwrites bytes and never adds or removes any, so the length stays that of the base.
        // Any value from 0 to 255 may come up, including zero bytes, newlines and bytes that are
        // not valid UTF-8. Since C++17 the right side is worked out first, so the order of the two
        // draws is fixed.
        for (int i = 0; i < edits; ++i) s[rng() % s.size()] = static_cast<char>(rng() % 256);
        InputScriptResult r = ParseInputScript(s);
        if (!r.ok()) {
            ++errors;
            EXPECT_GE(r.error->line, 1);
            EXPECT_LE(r.error->line, 5);
            EXPECT_FALSE(r.error->message.empty());
        }
    }
    // Not every round has to fail: an edit that turns the 4 of "y" into a 7 leaves a valid script.
    EXPECT_GT(errors, 1000);  // most mutations must be caught, not silently accepted
}

TEST(InputScript, LoadsFromAFileAndReportsAMissingOne) {
    // The process id in the folder's name keeps test runs that go on at the same time out of each
    // other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("sf_input_script_" + std::to_string(::getpid()));
    // A folder that already exists is no error here, and opening the file for writing empties an
    // old one.
    std::filesystem::create_directories(dir);
    const auto path = dir / "run.jsonl";
    { std::ofstream(path) << kOk; }
    // The unnamed stream above ends with its statement, which writes out and closes the file
    // before it is read here.
    InputScriptResult r = LoadInputScript(path.string());
    EXPECT_TRUE(r.ok()) << r.Describe();
    EXPECT_EQ(r.events.size(), 1u);

    // The folder exists and only the file is absent, so the error comes from opening the file.
    InputScriptResult missing = LoadInputScript((dir / "absent.jsonl").string());
    ASSERT_FALSE(missing.ok());
    // Script lines count from 1, so 0 is free to mean that the error concerns the file and not a
    // line in it.
    EXPECT_EQ(missing.error->line, 0);
    EXPECT_NE(missing.Describe().find("cannot open"), std::string::npos);
    // A folder would read as an empty script and the run would go on without the input it was given.
    InputScriptResult folder = LoadInputScript(dir.string());
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.Describe().find("it is a folder"), std::string::npos) << folder.Describe();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
