// UI trees as data: cloned with their references, read from prefab JSON, listed in the state dump.
#include "engine/core/resources.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// Checks UI trees that come from somewhere other than direct building, or go somewhere other than
// the screen: a cloned toggle row, a button read from JSON and the text list in the engine's dump.
// The tests share one canvas, made after the UI types are registered. Cloned and loaded objects
// are instantiated under it, laid out by a frame and then tapped at positions worked out from
// their rects.
class UiPrefabTest : public UiTest {
  protected:
    void SetUp() override {
        RegisterUiTypes();
        canvas = MakeCanvas();
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiPrefabTest, AClonedToggleRowPointsAtItsOwnParts) {
    GameObject* row = Ui::CreateElement("Row", canvas, Ui::Centered({400, 100}));
    auto* group = row->AddComponent<ToggleGroup>();
    Ui::CreateToggle("A", row, Ui::Centered({100, 100}, {-100, 0}),
                     {.label = "A", .isOn = true, .group = group});
    Ui::CreateToggle("B", row, Ui::Centered({100, 100}, {100, 0}), {.label = "B", .group = group});
    GameObject* copy = Instantiate(*row, &canvas->transform());
    // Moved before the first layout, so the copy is centred on (360, 340), clear of the original
    // at (360, 640).
    copy->GetComponent<RectTransform>()->anchoredPosition = {0, -300};
    Frame();
    auto toggles = copy->GetComponentsInChildren<Toggle>();
    ASSERT_EQ(toggles.size(), 2u);
    for (Toggle* t : toggles) {
        // Three references must be remapped by the clone: the group to the copied row, the graphic
        // to something below the toggle, and the target graphic to the toggle's own object.
        EXPECT_EQ(t->group.Get(), copy->GetComponent<ToggleGroup>());
        EXPECT_TRUE(t->graphic->transform().IsChildOf(t->transform()));
        EXPECT_EQ(t->targetGraphic.Get(), t->gameObject()->GetComponent<Graphic>());
    }
    // Tapping the copy's B leaves the original row alone.
    Tap({460, 340});
    EXPECT_TRUE(toggles[1]->isOn);
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(row->GetComponentsInChildren<Toggle>()[0]->isOn);
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(UiPrefabTest, AButtonFromJson) {
    // The button is anchored at the bottom centre and covers x 210 to 510 and y 40 to 140, so the
    // tap at (360, 90) lands in its middle. The label stretches over all of it, but its
    // raycastTarget is off.
    const char* json = R"({"name": "OkButton", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 40], "sizeDelta": [300, 100]},
        {"type": "UiImage", "color": [0.886, 0.439, 0.227, 1], "sprite": "ui:rounded/22", "imageType": 1},
        {"type": "Button", "pressScale": 0.9}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "확인", "fontSize": 32, "alignment": 4, "raycastTarget": false}]}]})";
    std::string error;
    GameObject* prefab = Resources::PrefabFromJson(json, "ok.json", &error);
    ASSERT_NE(prefab, nullptr) << error;
    GameObject* ok = Instantiate(*prefab, &canvas->transform());
    auto* button = ok->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->pressScale, 0.9f);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Frame();
    EXPECT_NEAR(ScreenRect(*button).min.y, 40, 0.01f);
    Tap({360, 90});
    EXPECT_EQ(clicks, 1);
    ui.BuildDrawList();
    EXPECT_EQ(ui.drawList().quads().size(), 9u + 2u);  // sliced background and two Hangul glyphs
}

TEST_F(UiPrefabTest, AWrongFieldTypeFailsTheLoadWithItsKey) {
    const char* json = R"({"name": "Bad", "components": [{"type": "Text", "fontSize": "big"}]})";
    std::string error;
    // The failure is expected, so the log is muted. The call's result is handed back afterwards,
    // and since the check between is non-fatal, that line is reached even when it fails.
    const bool muted = Log::SetMuted(true);
    EXPECT_EQ(Resources::PrefabFromJson(json, "bad.json", &error), nullptr);
    Log::SetMuted(muted);
    EXPECT_NE(error.find("fontSize"), std::string::npos) << error;
}

TEST_F(UiPrefabTest, TheDumpListsTheTextsOnScreen) {
    Ui::CreateLabel("Score", canvas, Ui::Centered({300, 60}), {.text = "<b>점수</b> 120"});
    auto* hidden = Ui::CreateLabel("Hidden", canvas, Ui::Centered({300, 60}), {.text = "secret"});
    hidden->gameObject()->SetActive(false);
    Frame();
    const Json dump = engine_.Dump();
    ASSERT_TRUE(dump.contains("ui"));
    // The inactive label must be missing, which leaves one entry. This check is fatal because the
    // lines below index into it.
    ASSERT_EQ(dump["ui"].size(), 1u);
    EXPECT_EQ(dump["ui"][0]["object"], "Score");
    EXPECT_EQ(dump["ui"][0]["text"], "점수 120");
    // The left edge of a 300-wide label centred on 720 pixels: (720 - 300) / 2.
    EXPECT_NEAR(dump["ui"][0]["rect"][0].get<float>(), 210, 0.01f);
}

}  // namespace
}  // namespace uitest
