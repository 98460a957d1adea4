// Clicks, drags and hover through scripted touches and the mouse.
#include "ui_test_support.h"

namespace uitest {
namespace {

// Records every pointer event an element receives, by name.
class EventLog : public ComponentT<EventLog>,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler {
    SF_COMPONENT(EventLog)
  public:
    // In order of arrival and not cleared between presses, so a test can compare the whole
    // sequence at once.
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

// Takes drags (so that a moving press becomes one).
class DragLog : public ComponentT<DragLog>,
                public BeginDragHandler,
                public DragHandler,
                public EndDragHandler {
    SF_COMPONENT(DragLog)
  public:
    int begins = 0, drags = 0, ends = 0;
    // Sum of the deltas, so a drag that returns to its start adds up to zero however many steps it
    // took.
    Vec2 moved{0, 0};
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        moved += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

using Strings = std::vector<std::string>;

// Gives each test a fresh canvas with one button whose listener counts clicks. An input is queued
// first and takes effect in the frame run after it, so the tests call Frame() between the phases
// of a touch to look at the states in between.
class PointerEventsTest : public UiTest {
  protected:
    void SetUp() override {
        canvas = MakeCanvas();
        // Button at x 100..300, y 100..200.
        button = Ui::CreateButton("Play", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}},
                                  {.label = "Play"});
        button->onClick.AddListener([this] { ++clicks; });
    }
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(PointerEventsTest, ATapClicksOnce) {
    Touch(0, TouchPhase::Began, {150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    Frame(5);  // holding still is no click either
    EXPECT_EQ(clicks, 0);
    // Lifted a pixel or two away from the press: a click needs the same element under the finger,
    // not the same point.
    Touch(0, TouchPhase::Ended, {152, 149});
    Frame();
    EXPECT_EQ(clicks, 1);
    Frame(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), SelectionState::Normal);  // a lifted finger hovers nothing
}

TEST_F(PointerEventsTest, EventsArriveInOrderOnTheElementThatTakesThem) {
    auto* log = button->gameObject()->AddComponent<EventLog>();
    Tap({150, 150});
    // A finger has no hover before it lands, so enter comes with the press, and exit follows the
    // click because lifting it ends the hover.
    EXPECT_EQ(log->events, (Strings{"enter", "down", "up", "click", "exit"}));
}

TEST_F(PointerEventsTest, AReleaseElsewhereDoesNotClick) {
    Box("Other", canvas, {{0, 0}, {0, 0}, {0, 0}, {400, 100}, {200, 100}});
    auto* log = button->gameObject()->AddComponent<EventLog>();
    Touch(0, TouchPhase::Began, {150, 150});
    Frame();
    // Far from the press (a drag, were there anything to drag), lifted over another element.
    Touch(0, TouchPhase::Moved, {450, 150});
    Frame();
    Touch(0, TouchPhase::Ended, {450, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    // The exit comes from the move, before the finger is lifted. The up still goes to the button,
    // which took the press, though the finger is over the other box by then.
    EXPECT_EQ(log->events, (Strings{"enter", "down", "exit", "up"}));
}

TEST_F(PointerEventsTest, ADragIsNotAClick) {
    // The button sits on a draggable panel: moving the finger beyond the threshold makes a drag.
    GameObject* panel = Ui::CreateElement("Panel", canvas, Ui::Stretch());
    auto* drag = panel->AddComponent<DragLog>();
    // The panel covers the whole canvas, so the button keeps its place at x 100..300, y 100..200.
    // As a child of the panel it takes the press, while the drag goes to the parent that handles
    // it.
    button->transform().SetParent(&panel->transform(), false);
    auto* log = button->gameObject()->AddComponent<EventLog>();
    // Out and back: the finger ends where it began, over the button.
    Touch(0, TouchPhase::Began, {150, 150});
    Frame();
    Touch(0, TouchPhase::Moved, {150, 170});
    Frame();
    Touch(0, TouchPhase::Moved, {150, 150});
    Frame();
    Touch(0, TouchPhase::Ended, {150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drag->begins, 1);
    EXPECT_EQ(drag->ends, 1);
    // Two moves give two drags: the one that starts the drag is reported as well, with +20, and
    // the way back gives -20, so the sum is zero.
    EXPECT_EQ(drag->drags, 2);
    EXPECT_EQ(drag->moved, Vec2(0, 0));
    // The button heard its press end when the drag took over, and no click.
    EXPECT_EQ(log->events, (Strings{"enter", "down", "up", "exit"}));
    EXPECT_EQ(button->state(), SelectionState::Normal);
}

// An element that both clicks and drags: the drag must still not count as a click.
class DraggableChip : public UiComponentT<DraggableChip, Selectable>, public DragHandler {
    SF_COMPONENT(DraggableChip)
  public:
    int drags = 0;
    void OnDrag(PointerEventData&) override { ++drags; }
};

TEST_F(PointerEventsTest, AnElementThatTakesBothIsNotClickedByADrag) {
    GameObject* g = Box("Chip", canvas, {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {200, 200}})->gameObject();
    auto* chip = g->AddComponent<DraggableChip>();
    int chipClicks = 0;
    chip->onClick.AddListener([&] { ++chipClicks; });
    // Ends at x 520, still over the chip (400..600), so it is the drag and not the place of
    // release that rules out the click.
    Drag({450, 450}, {520, 450}, 4);
    EXPECT_EQ(chip->drags, 4);
    EXPECT_EQ(chipClicks, 0);
    // The drag cancels the click of its own press only; a later tap counts again.
    Tap({450, 450});
    EXPECT_EQ(chipClicks, 1);
}

TEST_F(PointerEventsTest, SmallMovesBelowTheThresholdStillClick) {
    GameObject* panel = Ui::CreateElement("Panel", canvas, Ui::Stretch());
    auto* drag = panel->AddComponent<DragLog>();
    button->transform().SetParent(&panel->transform(), false);
    // The finger ends 6 across and 4 up, about 7.2 from the press, which is too little to start a
    // drag even with a handler above the button.
    Drag({150, 150}, {156, 154}, 3);
    EXPECT_EQ(drag->begins, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, EachFingerIsItsOwnPointer) {
    auto* other =
        Ui::CreateButton("Quit", canvas, {{0, 0}, {0, 0}, {0, 0}, {400, 100}, {200, 100}}, {.label = "Quit"});
    int otherClicks = 0;
    other->onClick.AddListener([&] { ++otherClicks; });
    Touch(0, TouchPhase::Began, {150, 150});
    Frame();
    Touch(1, TouchPhase::Began, {450, 150});
    Frame();
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    EXPECT_EQ(other->state(), SelectionState::Pressed);
    // The second finger is lifted first, so a press kept in one shared place would be lost or
    // clicked here.
    Touch(1, TouchPhase::Ended, {450, 150});
    Frame();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->state(), SelectionState::Pressed);  // finger 0 still holds it
    Touch(0, TouchPhase::Ended, {150, 150});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(PointerEventsTest, ACanceledTouchDoesNotClick) {
    Touch(0, TouchPhase::Began, {150, 150});
    Frame();
    // Canceled right on the button: a plain release at this point would click, so the phase alone
    // makes the difference.
    Touch(0, TouchPhase::Canceled, {150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->state(), SelectionState::Normal);
}

TEST_F(PointerEventsTest, NonInteractableButtonsDoNotClickButStillBlock) {
    auto* under = Box("Under", canvas, Ui::Stretch());
    // Created after the button, the box would lie over it and take the taps; the first sibling
    // lies at the back.
    under->transform().SetSiblingIndex(0);
    auto* underLog = under->gameObject()->AddComponent<EventLog>();
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    auto* group = canvas->AddComponent<OpacityGroup>();
    const Case cases[] = {{"own flag", [&](bool on) { button->interactable = on; }},
                          {"group above", [&](bool on) { group->interactable = on; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ended with a click, so the count starts again for each one.
        clicks = 0;
        c.set(false);
        Tap({150, 150});
        EXPECT_EQ(clicks, 0);
        Frame();
        EXPECT_EQ(button->state(), SelectionState::Disabled);
        // Switched back on for the second tap and for the next case: a button left off by its own
        // flag would hide what the group does.
        c.set(true);
        Tap({150, 150});
        EXPECT_EQ(clicks, 1);
    }
    // Holds over both cases: a disabled button keeps the hit to itself and does not let it through
    // to what lies behind.
    EXPECT_TRUE(underLog->events.empty());
}

TEST_F(PointerEventsTest, TheMouseClicksAndHovers) {
    auto* log = button->gameObject()->AddComponent<EventLog>();
    Mouse(InputEvent::MouseMove({150, 150}));
    Frame();
    EXPECT_EQ(button->state(), SelectionState::Highlighted);
    Mouse(InputEvent::Button(0, true, {150, 150}));
    Frame();
    Mouse(InputEvent::Button(0, false, {150, 150}));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), SelectionState::Highlighted);  // a mouse stays over the button
    Mouse(InputEvent::MouseMove({600, 600}));
    Frame();
    // Unlike a finger, the mouse enters by moving, before any press, and leaves only when it moves
    // away, so the exit comes from the last move and not from the release.
    EXPECT_EQ(log->events, (Strings{"enter", "down", "up", "click", "exit"}));
}

TEST_F(PointerEventsTest, SelectableEventsReachListeners) {
    GameObject* chip = Box("Chip", canvas, {{0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100}})->gameObject();
    auto* sel = chip->AddComponent<Selectable>();
    Strings seen;
    sel->onPointerEnter.AddListener([&](const PointerEventData&) { seen.push_back("enter"); });
    sel->onPointerDown.AddListener(
        [&](const PointerEventData& e) { seen.push_back("down@" + std::to_string(e.pointerId)); });
    sel->onPointerUp.AddListener([&](const PointerEventData&) { seen.push_back("up"); });
    sel->onClick.AddListener([&] { seen.push_back("click"); });
    sel->onPointerExit.AddListener([&](const PointerEventData&) { seen.push_back("exit"); });
    // Uses pointer 3 and not the default, so the id in the "down" entry shows that listeners get
    // the data of the pointer that acted.
    Tap({450, 450}, 3);
    EXPECT_EQ(seen, (Strings{"enter", "down@3", "up", "click", "exit"}));
}

// The automation driver's way in: an input script played by the input module.
TEST_F(PointerEventsTest, AScriptedTapAndDragReachTheUi) {
    GameObject* panel =
        Box("Panel", canvas, Ui::Stretch(), {0, 0, 0, 0})->gameObject();  // clear, but takes hits
    auto* drag = panel->AddComponent<DragLog>();
    // Put behind the button, or the full-size panel would take the scripted tap at (150, 150).
    panel->transform().SetSiblingIndex(0);
    auto script = ParseInputScript(
        "{\"t\":0.1,\"tap\":[150,150]}\n"
        "{\"t\":0.5,\"drag\":{\"from\":[500,600],\"to\":[500,900],\"seconds\":0.2}}\n");
    ASSERT_TRUE(script.ok()) << script.Describe();
    input_.SetScript(script.events);
    // Long enough for the whole script: the drag starts at 0.5 s and lasts 0.2 s.
    Seconds(1.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag->begins, 1);
    EXPECT_EQ(drag->ends, 1);
    // The first move passes the threshold, so the drag carries the whole way.
    EXPECT_NEAR(drag->moved.y, 300, 0.01f);
}

TEST_F(PointerEventsTest, AClickHandlerThatDestroysItsButtonIsSafe) {
    // Runs after the counting listener, so the click is counted before the button goes. The object
    // vanishes while its own click is still being delivered, and the event code must get through
    // the rest of the release without it.
    button->onClick.AddListener([this] { DestroyImmediate(button->gameObject()); });
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    // Nothing is left at this place to take the tap, so the count stays at one.
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
