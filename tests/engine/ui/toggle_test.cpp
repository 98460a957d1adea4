// Toggles and toggle groups: one on at a time, and every change reported.
#include "ui_test_support.h"

namespace uitest {
namespace {

// Drives a row of three toggles in one group, by taps and from code, and compares which are on
// with a log of the callbacks. SetUp builds the row with the first toggle on and gives each a
// listener that appends its name and + or - to changes. The tests compare that log as an ordered
// list, so both a missing report and a swapped pair fail. The last test builds a second canvas and
// group of its own.
class ToggleTest : public UiTest {
  protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas();
        GameObject* row = Ui::CreateElement("Row", canvas, Ui::Centered({600, 100}));
        group = row->AddComponent<ToggleGroup>();
        const char* names[] = {"Easy", "Normal", "Hard"};
        for (int i = 0; i < 3; ++i) {
            toggles[i] = Ui::CreateToggle(
                names[i], row, {{0, 0}, {0, 0}, {0, 0}, {200.0f * static_cast<float>(i), 0}, {200, 100}},
                {.label = names[i], .isOn = i == 0, .group = group});
            // Hooked up after creation, so the first toggle's initial state is not logged. The
            // index is captured by value because the loop variable is gone by the time a callback
            // runs.
            toggles[i]->onValueChanged.AddListener([this, i](bool on) {
                changes.push_back(std::string(toggles[i]->gameObject()->name) + (on ? "+" : "-"));
            });
        }
        Frame();
    }
    // The 600-wide row is centred on the 720-wide screen and so starts at x = 60. With toggles 200
    // wide the centres are 160, 360 and 560, at half the screen's height.
    Vec2 Center(int i) const { return {60 + 200.0f * static_cast<float>(i) + 100, 640}; }
    std::vector<bool> States() const { return {toggles[0]->isOn, toggles[1]->isOn, toggles[2]->isOn}; }
    bool Shown(int i) const { return toggles[i]->graphic->isActiveAndEnabled(); }

    ToggleGroup* group = nullptr;
    Toggle* toggles[3] = {};
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, ATapSwitchesTheGroupToTheTappedToggle) {
    ASSERT_EQ(States(), (std::vector<bool>{true, false, false}));
    Tap(Center(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The toggle going off must report before the one coming on.
    EXPECT_EQ(changes, (std::vector<std::string>{"Easy-", "Hard+"}));
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(ToggleTest, TheLastToggleOnStaysOnUnlessSwitchingOffIsAllowed) {
    Tap(Center(0));
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(changes.empty());
    group->allowSwitchOff = true;
    Tap(Center(0));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"Easy-"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, SettingAToggleFromCodeKeepsTheGroupExclusive) {
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    toggles[2]->SetIsOn(true, false);  // silently
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The silent call mutes both sides of the switch: neither "Normal-" nor "Hard+" is logged.
    EXPECT_EQ(changes, (std::vector<std::string>{"Easy-", "Normal+"}));
}

TEST_F(ToggleTest, AToggleWithoutAGroupFlipsOnEveryTap) {
    toggles[1]->SetGroup(nullptr);
    // Starting from off, three taps give on, off, on.
    Tap(Center(1));
    Tap(Center(1));
    Tap(Center(1));
    EXPECT_TRUE(toggles[1]->isOn);
    EXPECT_TRUE(toggles[0]->isOn);  // the group no longer knows it
    EXPECT_EQ(changes, (std::vector<std::string>{"Normal+", "Normal-", "Normal+"}));
}

TEST_F(ToggleTest, AGroupStartsWithExactlyOneToggleOn) {
    GameObject* canvas = MakeCanvas("Second");
    auto* g = Ui::CreateElement("Tabs", canvas, Ui::Centered({400, 100}))->AddComponent<ToggleGroup>();
    auto* a = Ui::CreateToggle("A", g->gameObject(), Ui::Centered({100, 100}, {-100, 0}),
                               {.label = "A", .isOn = true, .group = g});
    auto* b = Ui::CreateToggle("B", g->gameObject(), Ui::Centered({100, 100}, {100, 0}),
                               {.label = "B", .isOn = true, .group = g});
    auto* c = Ui::CreateToggle("C", g->gameObject(), Ui::Centered({100, 100}, {100, 0}),
                               {.label = "C", .group = g});
    Frame();
    EXPECT_EQ(g->ActiveToggles().size(), 1u);
    EXPECT_FALSE(c->isOn);
    // Both were created on and one had to give way; which of them stays on is left open.
    EXPECT_NE(a->isOn, b->isOn);
}

}  // namespace
}  // namespace uitest
