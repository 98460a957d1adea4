/*
 * Parses a line-based JSON script into ScriptEvents, or stops at the first bad line and returns
 * its error with no events. ParseInputScript trims each line, skips blanks and comments, and hands
 * the JSON to ParseLine, which checks the time and picks a helper by the field present. Helpers
 * report a problem by calling Fail, whose exception is caught in the line loop. The previous time
 * and the finger table carry over between lines, so lines must be parsed in order. LoadInputScript
 * reads a file and passes its text on.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {
namespace {

using nlohmann::json;

constexpr double kMaxTime = 1e7;   // seconds; beyond any run
constexpr double kMaxCoord = 1e6;  // pixels
constexpr double kMaxDragSeconds = 600;
constexpr double kMaxWheel = 1000;
constexpr int kMaxTouchId = 63;

// The reason a line is rejected; caught once per line.
struct LineError {
    // Holds no line number; ParseInputScript adds it when it catches this.
    std::string message;
};

// Being noreturn lets callers go on as if the check had passed, and lets GetPhase end in a Fail
// without a return value.
[[noreturn]] void Fail(std::string message) { throw LineError{std::move(message)}; }

// Keeps script text quoted in messages short: 40 bytes pass unchanged, 41 become the first 40 plus
// "...".
std::string Shorten(std::string_view s) {
    constexpr size_t kMax = 40;
    return s.size() <= kMax ? std::string(s) : std::string(s.substr(0, kMax)) + "...";
}

// Uses the stream's short default format, so the limit 1e7 prints as 1e+07 and not as
// 10000000.000000, which std::to_string would give.
std::string Number(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Both bounds are allowed values. The finite test is needed as well, since a NaN compares false
// against either bound and would slip through.
double GetNumber(const json& v, const char* what, double lo, double hi) {
    if (!v.is_number()) Fail(std::string("'") + what + "' must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        Fail(std::string("'") + what + "' = " + Number(d) + " is outside " + Number(lo) + ".." + Number(hi));
    return d;
}

int GetInt(const json& v, const char* what, int lo, int hi) {
    // The library stores 3.0 as a floating-point number, so it is refused here; only 3 counts as
    // whole.
    if (!v.is_number_integer()) Fail(std::string("'") + what + "' must be a whole number");
    const int64_t i = v.get<int64_t>();
    // Compared in 64 bits before narrowing: 4294967296 cast straight to int would typically become
    // 0 and pass as a valid id.
    if (i < lo || i > hi)
        Fail(std::string("'") + what + "' = " + std::to_string(i) + " is outside " + std::to_string(lo) +
             ".." + std::to_string(hi));
    return static_cast<int>(i);
}

glm::vec2 GetPoint(const json& v, const char* what) {
    // The size must be checked before v[0] and v[1] are read, as indexing a const json array does
    // no bounds check.
    if (!v.is_array() || v.size() != 2) Fail(std::string("'") + what + "' must be [x, y]");
    return {static_cast<float>(GetNumber(v[0], what, -kMaxCoord, kMaxCoord)),
            static_cast<float>(GetNumber(v[1], what, -kMaxCoord, kMaxCoord))};
}

glm::vec2 GetXY(const json& o) {
    // Must come before the lookups below: operator[] on a const json object requires the key to
    // exist.
    if (!o.contains("x") || !o.contains("y")) Fail("needs both 'x' and 'y'");
    return {static_cast<float>(GetNumber(o["x"], "x", -kMaxCoord, kMaxCoord)),
            static_cast<float>(GetNumber(o["y"], "y", -kMaxCoord, kMaxCoord))};
}

// Makes a misspelled field an error. In {"t":1,"tap":[5,5],"tuch":2} the last field would
// otherwise be ignored and the tap would go to touch 0. Lists for whole lines must include "t".
void OnlyFields(const json& o, std::initializer_list<std::string_view> allowed, const char* kind) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        for (auto a : allowed) ok |= it.key() == a;
        if (!ok) Fail("unknown field '" + Shorten(it.key()) + "' for a " + kind + " event");
    }
}

ScriptEvent::Action GetAction(const json& o) {
    // A missing "down" is not the same as false: it asks for a full press, while false only lets
    // go.
    if (!o.contains("down")) return ScriptEvent::Action::Press;
    if (!o["down"].is_boolean()) Fail("'down' must be true or false");
    return o["down"].get<bool>() ? ScriptEvent::Action::Down : ScriptEvent::Action::Up;
}

TouchPhase GetPhase(const json& v) {
    if (!v.is_string()) Fail("'phase' must be a string");
    const std::string s = v.get<std::string>();
    if (s == "Began") return TouchPhase::Began;
    if (s == "Moved") return TouchPhase::Moved;
    if (s == "Ended") return TouchPhase::Ended;
    if (s == "Canceled") return TouchPhase::Canceled;
    if (s == "Stationary")
        Fail("phase 'Stationary' is not scripted: a touch without a Moved line is stationary");
    Fail("unknown phase '" + Shorten(s) + "' (expected Began, Moved, Ended or Canceled)");
}

// What the script has done with each finger so far, to catch sequences that cannot happen.
struct FingerTrack {
    bool down = false;
    // The start value lies below the smallest allowed time, 0, so an unused finger is free at t =
    // 0 even though the busy tests use <=.
    double busyUntil = -1.0;  // a tap or drag owns the finger up to this time
    int line = 0;             // where it went down or its tap/drag was given
    // Only ever points to string literals, so it stays valid without owning the text.
    const char* busyWith = "";
    // Script lines count from 1, so 0 means no focus loss is recorded.
    int releasedOn = 0;  // the focus loss that last let go of it, while it has not gone down since
};

using Fingers = std::map<int, FingerTrack>;

// {"tap": [x, y]} or {"drag": {"from": [x, y], "to": [x, y], "seconds": s}}, on touch 0 or "touch".
void ParseTapOrDrag(const json& o, ScriptEvent& e, Fingers& fingers) {
    // ParseLine has already refused a line with both fields, so testing for one of them decides
    // the kind.
    const bool tap = o.contains("tap");
    e.kind = tap ? ScriptEvent::Kind::Tap : ScriptEvent::Kind::Drag;
    OnlyFields(o, {"t", tap ? "tap" : "drag", "touch"}, tap ? "tap" : "drag");
    e.id = o.contains("touch") ? GetInt(o["touch"], "touch", 0, kMaxTouchId) : 0;
    if (tap) {
        e.position = GetPoint(o["tap"], "tap");
    } else {
        const json& d = o["drag"];
        if (!d.is_object()) Fail("'drag' must be an object with 'from', 'to' and 'seconds'");
        OnlyFields(d, {"from", "to", "seconds"}, "drag");
        if (!d.contains("from") || !d.contains("to") || !d.contains("seconds"))
            Fail("'drag' needs 'from', 'to' and 'seconds'");
        e.position = GetPoint(d["from"], "from");
        e.to = GetPoint(d["to"], "to");
        e.seconds = GetNumber(d["seconds"], "seconds", 0.0, kMaxDragSeconds);
        // GetNumber accepts its lower bound, so a duration of exactly 0 needs this separate test.
        if (e.seconds <= 0.0) Fail("'seconds' must be more than 0");
    }
    // Creates a default entry on the finger's first use, which counts as up and free.
    FingerTrack& f = fingers[e.id];
    if (f.down)
        Fail("touch " + std::to_string(e.id) + " is already down (since line " + std::to_string(f.line) +
             ")");
    // The end time itself is still busy. A drag at 2.0 lasting 0.5 s blocks the finger through
    // 2.5, and a tap blocks its own time, so two taps of one finger at the same "t" are refused.
    if (e.t <= f.busyUntil)
        Fail("touch " + std::to_string(e.id) + " is still in the " + f.busyWith + " of line " +
             std::to_string(f.line));
    f.busyUntil = tap ? e.t : e.t + e.seconds;
    f.busyWith = tap ? "tap" : "drag";
    f.line = e.line;
    // The finger is in use again, so a later "is not down" error must not blame an older focus
    // loss.
    f.releasedOn = 0;
}

// {"key": "Escape"} presses, with "down": true / false it holds or lets go.
void ParseKey(const json& o, ScriptEvent& e) {
    e.kind = ScriptEvent::Kind::Key;
    OnlyFields(o, {"t", "key", "down"}, "key");
    if (!o["key"].is_string()) Fail("'key' must be a key name");
    const std::string name = o["key"].get<std::string>();
    auto k = KeyFromName(name);
    if (!k) Fail("unknown key '" + Shorten(name) + "'");
    e.key = *k;
    e.action = GetAction(o);
}

// {"mouse": "move", "x", "y"} or {"mouse": button, "down", optional "x", "y"}.
void ParseMouse(const json& o, ScriptEvent& e) {
    const json& m = o["mouse"];
    // The JSON type of "mouse" selects the form: a string can only be "move", and anything else
    // must be a button number.
    if (m.is_string()) {
        if (m.get<std::string>() != "move") Fail("'mouse' must be a button 0..2 or \"move\"");
        e.kind = ScriptEvent::Kind::MouseMove;
        OnlyFields(o, {"t", "mouse", "x", "y"}, "mouse move");
        e.position = GetXY(o);
        return;
    }
    e.kind = ScriptEvent::Kind::Mouse;
    OnlyFields(o, {"t", "mouse", "down", "x", "y"}, "mouse button");
    e.id = GetInt(m, "mouse", 0, 2);
    e.action = GetAction(o);
    // One coordinate is enough to enter here, and GetXY then insists on both, so a lone "x" is an
    // error and not a half-set position.
    if (o.contains("x") || o.contains("y")) {
        e.position = GetXY(o);
        e.hasPosition = true;
    }
}

void ParseWheel(const json& o, ScriptEvent& e) {
    e.kind = ScriptEvent::Kind::Wheel;
    OnlyFields(o, {"t", "wheel"}, "wheel");
    e.wheel = static_cast<float>(GetNumber(o["wheel"], "wheel", -kMaxWheel, kMaxWheel));
}

void ParseFocus(const json& o, ScriptEvent& e, Fingers& fingers) {
    e.kind = ScriptEvent::Kind::Focus;
    OnlyFields(o, {"t", "focus"}, "focus");
    if (!o["focus"].is_boolean()) Fail("'focus' must be true or false");
    e.focused = o["focus"].get<bool>();
    if (e.focused) return;
    // Going to the background lets go of every finger, as on a phone: a tap or drag in progress is cut
    // short there.
    for (auto& [id, f] : fingers) {
        // Has to run before the two writes below, which erase the evidence that the finger was in
        // use. Idle fingers are not marked.
        if (f.down || f.busyUntil >= e.t) f.releasedOn = e.line;
        f.down = false;
        // A drag from 2 to 5 cut by a focus loss at 3 is busy only through 3, so the finger can
        // land again after that. The min leaves a tap or drag that had already finished at its
        // earlier time.
        f.busyUntil = std::min(f.busyUntil, e.t);
    }
}

// {"touch": id, "phase": ..., "x", "y"}: one finger's phases in an order a screen can report.
void ParseTouch(const json& o, ScriptEvent& e, Fingers& fingers) {
    e.kind = ScriptEvent::Kind::Touch;
    OnlyFields(o, {"t", "touch", "phase", "x", "y"}, "touch");
    e.id = GetInt(o["touch"], "touch", 0, kMaxTouchId);
    if (!o.contains("phase")) Fail("touch event without 'phase'");
    e.phase = GetPhase(o["phase"]);
    e.position = GetXY(o);
    FingerTrack& f = fingers[e.id];
    const std::string who = "touch " + std::to_string(e.id);
    // A tap or drag does not set down, so a phase line inside one is caught here with the exact
    // reason; the checks below would only say that the finger is not down.
    if (e.t <= f.busyUntil && !f.down)
        Fail(who + " is still in the " + f.busyWith + " of line " + std::to_string(f.line));
    if (e.phase == TouchPhase::Began) {
        if (f.down)
            Fail(who + " began again without ending (it began on line " + std::to_string(f.line) + ")");
        f.down = true;
        f.line = e.line;
        f.releasedOn = 0;
        return;
    }
    // Tested before the general case below because it names the line that let go of the finger.
    if (!f.down && f.releasedOn)
        Fail(who + " is not down (the focus loss of line " + std::to_string(f.releasedOn) + " let go of it)");
    if (!f.down)
        Fail(who + " is not down (no Began before this " + std::string(TouchPhaseName(e.phase)) + ")");
    // GetPhase refuses Stationary and Began has returned, so what remains besides Moved is Ended
    // or Canceled, and both lift the finger.
    if (e.phase != TouchPhase::Moved) f.down = false;
}

ScriptEvent ParseLine(const json& o, int lineNo, double previousT, Fingers& fingers) {
    if (!o.is_object()) Fail("expected a JSON object");
    if (!o.contains("t")) Fail("missing time 't'");
    ScriptEvent e;
    e.line = lineNo;
    e.t = GetNumber(o["t"], "t", 0.0, kMaxTime);
    // Equal times pass, so several events can share one moment, such as two fingers landing
    // together.
    if (e.t < previousT) Fail("time " + Number(e.t) + " is before the previous event's " + Number(previousT));

    // "touch" is left out because a tap or drag may carry it as the finger id. Beside a key,
    // mouse, wheel or focus action it is refused by OnlyFields.
    const char* kinds[] = {"tap", "drag", "key", "mouse", "wheel", "focus"};
    std::string found;
    for (const char* k : kinds)
        if (o.contains(k)) found += found.empty() ? k : std::string(", ") + k;
    // The names contain no comma, so one appears only when a second action was joined, as in "tap,
    // key".
    if (found.find(',') != std::string::npos) Fail("more than one action (" + found + ")");

    // Tested before "touch" for the same reason: {"tap":[5,5],"touch":1} is a tap by finger 1, not
    // a phase line without its phase.
    if (o.contains("tap") || o.contains("drag"))
        ParseTapOrDrag(o, e, fingers);
    else if (o.contains("key"))
        ParseKey(o, e);
    else if (o.contains("mouse"))
        ParseMouse(o, e);
    else if (o.contains("wheel"))
        ParseWheel(o, e);
    else if (o.contains("focus"))
        ParseFocus(o, e, fingers);
    else if (o.contains("touch"))
        ParseTouch(o, e, fingers);
    else
        Fail("no action: expected one of touch, tap, drag, key, mouse, wheel, focus");
    return e;
}

}  // namespace

std::string InputScriptResult::Describe() const {
    if (!error) return "input script: ok";
    if (error->line == 0) return "input script: " + error->message;
    return "input script line " + std::to_string(error->line) + ": " + error->message;
}

InputScriptResult ParseInputScript(std::string_view text) {
    InputScriptResult result;
    Fingers fingers;
    double previousT = 0.0;
    int lineNo = 0;
    size_t pos = 0;
    // With <=, text ending in a newline gives one last empty line, which is skipped. At the end of
    // the text, pos becomes size + 1 and the loop stops.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so error numbers match the lines of
        // the text.
        ++lineNo;
        // Removes the '\r' of Windows line endings too. Trimming comes before the comment test, so
        // indented comments are also skipped.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.starts_with("//") || line.starts_with("#")) continue;
        // The handler order matters: json::exception derives from std::exception and must be
        // caught before it, while LineError derives from neither. Each handler clears the events
        // gathered so far, so a result never holds both events and an error.
        try {
            const json o = json::parse(line);
            const ScriptEvent e = ParseLine(o, lineNo, previousT, fingers);
            previousT = e.t;
            result.events.push_back(e);
        } catch (const LineError& err) {
            result.error = InputScriptError{lineNo, err.message};
            result.events.clear();
            return result;
        } catch (const json::exception& err) {
            // nlohmann's text starts with "[json.exception.parse_error.101] "; keep what follows.
            std::string m = err.what();
            if (auto close = m.find("] "); close != std::string::npos) m = m.substr(close + 2);
            result.error = InputScriptError{lineNo, "not valid JSON: " + m};
            result.events.clear();
            return result;
        } catch (const std::exception& err) {
            result.error = InputScriptError{lineNo, err.what()};
            result.events.clear();
            return result;
        }
    }
    return result;
}

InputScriptResult LoadInputScript(const std::string& path) {
    std::error_code ec;
    // With an error_code this overload does not throw on a file system error. A path that does not
    // exist gives false and is reported by the open check below.
    if (std::filesystem::is_directory(path, ec)) {
        // A folder opens as an empty stream and would pass for an empty script.
        InputScriptResult r;
        r.error = InputScriptError{0, "cannot open '" + path + "': it is a folder"};
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScriptResult r;
        r.error = InputScriptError{0, "cannot open '" + path + "'"};
        return r;
    }
    std::ostringstream s;
    // An empty file leaves an empty string here, which parses as a valid script without events.
    s << in.rdbuf();
    return ParseInputScript(s.str());
}

}  // namespace eng
