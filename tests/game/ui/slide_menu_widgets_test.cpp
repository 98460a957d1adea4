// The small widgets: UIButton's scene actions and code listener, UIGroup's number, UIText as the
// toolkit's label, and the widgets' names for prefab files.
#include "engine/anim/animation_events.h"
#include "game/ui/ui_widgets.h"
#include "popup_test_support.h"

namespace popuptest {
namespace {

using Container::UI::UIButton;
using Container::UI::UIButtonAction;
using Container::UI::UIGroup;
using Container::UI::UIText;

// Scene actions name a method and pass it no arguments, so Speaker reaches the running test
// through these two globals. SetUp points g_said at the fixture's list before any click. g_button
// stays null except in the test that uses Unhook or DestroyButton, which has to set it first.
std::vector<std::string>* g_said = nullptr;
UIButton* g_button = nullptr;

// A scene object whose methods the buttons' scene actions call by name.
class Speaker : public eng::ComponentT<Speaker> {
    SF_COMPONENT(Speaker)
  public:
    void SayA() { g_said->push_back("scene A"); }
    void SayB() { g_said->push_back("scene B"); }
    void Unhook() { g_button->RemoveClickListener(); }
    // Destroys the button at once, while its own click is still being handled, so the handler has
    // to cope with losing its object between two actions.
    void DestroyButton() { eng::DestroyImmediate(g_button->gameObject()); }
};

// Sets up one button on a canvas and one Speaker outside that canvas. Actions and listeners append
// to the same list, so a single comparison checks both what ran and in what order.
class WidgetTest : public PopupTest {
  protected:
    void SetUp() override {
        PopupTest::SetUp();
        // SetUp runs before every test, but a static's initialiser runs once per process, so the
        // method names are registered a single time and must stay registered for the tests that
        // follow.
        static const bool registered = [] {
            eng::AnimationEvents::Register<Speaker>("SayA", &Speaker::SayA);
            eng::AnimationEvents::Register<Speaker>("SayB", &Speaker::SayB);
            eng::AnimationEvents::Register<Speaker>("Unhook", &Speaker::Unhook);
            eng::AnimationEvents::Register<Speaker>("DestroyButton", &Speaker::DestroyButton);
            return true;
        }();
        (void)registered;
        g_said = &said;
        canvas = eng::Ui::CreateCanvas("Screen");
        speaker = eng::GameObject::Create("Speaker");
        speaker->AddComponent<Speaker>();
        eng::GameObject* g = eng::Ui::CreateElement("Button", canvas, eng::Ui::Centered({300, 120}));
        button = g->AddComponent<UIButton>();
        // The frame gives the new button a layout before a test aims a tap at its centre.
        Frames(1);
    }
    void TearDown() override {
        // The list dies with the fixture, so the global must not keep pointing at it.
        g_said = nullptr;
        PopupTest::TearDown();
    }
    // Goes through a real tap on the screen instead of calling the button's handler, so hit
    // testing is covered too.
    void Click() { Tap(Centre(*button)); }

    std::vector<std::string> said;
    eng::GameObject* canvas = nullptr;
    eng::GameObject* speaker = nullptr;
    UIButton* button = nullptr;
};

TEST_F(WidgetTest, AddingAUIButtonAddsItsImage) {
    EXPECT_NE(button->gameObject()->GetComponent<eng::UiImage>(), nullptr);
    EXPECT_EQ(button->targetGraphic.Get(), button->gameObject()->GetComponent<eng::UiImage>());
    // On an object that wakes later, the image comes when it wakes; one that has an image keeps it.
    eng::GameObject* later = eng::Ui::CreateElement("Later", canvas, eng::Ui::Centered({10, 10}));
    // Switched off before the component is added; otherwise the button would wake at once and the
    // late case would not be tested.
    later->SetActive(false);
    later->AddComponent<UIButton>();
    later->SetActive(true);
    // Counting the images, instead of looking for one, also catches a second image being added.
    EXPECT_EQ(later->GetComponents<eng::UiImage>().size(), 1u);
    eng::UiImage* own = eng::Ui::CreateImage("Own", canvas, eng::Ui::Centered({10, 10}), {1, 0, 0, 1});
    own->gameObject()->AddComponent<UIButton>();
    EXPECT_EQ(own->gameObject()->GetComponents<eng::UiImage>().size(), 1u);
}

TEST_F(WidgetTest, SceneActionsRunFirstThenTheCodeListener) {
    button->btnEvent = {{eng::Handle<eng::GameObject>(speaker), "SayA"},
                        {eng::Handle<eng::GameObject>(speaker), "SayB"}};
    button->AddClickListener([this] { said.push_back("code"); });
    Click();
    EXPECT_EQ(said, (std::vector<std::string>{"scene A", "scene B", "code"}));

    // The list keeps growing across clicks, so it is emptied to leave the second click's entries
    // alone.
    said.clear();
    button->RemoveClickListener();
    Click();
    EXPECT_EQ(said, (std::vector<std::string>{"scene A", "scene B"}));
}

TEST_F(WidgetTest, ASecondListenerReplacesTheFirst) {
    button->AddClickListener([this] { said.push_back("first"); });
    button->AddClickListener([this] { said.push_back("second"); });
    Click();
    EXPECT_EQ(said, std::vector<std::string>{"second"});
    // Nothing set at all: a click is harmless.
    button->RemoveClickListener();
    // The list is not cleared here: the same single entry afterwards proves that this click added
    // nothing.
    Click();
    EXPECT_EQ(said, std::vector<std::string>{"second"});
}

TEST_F(WidgetTest, AClickIsHandledEvenWhenNotInteractable) {
    // The flag does not gate the click: both the scene action and the code listener are still
    // expected to run.
    button->interactable = false;
    button->btnEvent = {{eng::Handle<eng::GameObject>(speaker), "SayA"}};
    button->AddClickListener([this] { said.push_back("code"); });
    Click();
    EXPECT_EQ(said, (std::vector<std::string>{"scene A", "code"}));
}

TEST_F(WidgetTest, AnActionThatReachesNothingIsReportedAndTheRestRun) {
    eng::GameObject* gone = eng::GameObject::Create("Gone");
    button->btnEvent = {{eng::Handle<eng::GameObject>(gone), "SayA"},
                        {eng::Handle<eng::GameObject>(speaker), "NoSuchMethod"},
                        {eng::Handle<eng::GameObject>(speaker), "SayB"}};
    button->AddClickListener([this] { said.push_back("code"); });
    // Destroyed after the handle was stored, so the action holds a handle to a dead object, not an
    // empty one.
    eng::DestroyImmediate(gone);
    Click();
    EXPECT_EQ(said, (std::vector<std::string>{"scene B", "code"}));
    // The two failures are told apart: a dead target is reported by the action's name, a living
    // one without the method by the object's name as well.
    EXPECT_TRUE(eng::Log::Contains("the target of action 'SayA' is gone"));
    EXPECT_TRUE(eng::Log::Contains("nothing on 'Speaker' takes 'NoSuchMethod'"));
}

TEST_F(WidgetTest, AnActionMayRemoveTheListenerOrDestroyTheButton) {
    g_button = button;
    // The code listener is looked at after the scene actions: one removed by an action does not run.
    button->btnEvent = {{eng::Handle<eng::GameObject>(speaker), "SayA"},
                        {eng::Handle<eng::GameObject>(speaker), "Unhook"}};
    button->AddClickListener([this] { said.push_back("code"); });
    Click();
    EXPECT_EQ(said, std::vector<std::string>{"scene A"});
    EXPECT_FALSE(static_cast<bool>(button->btnAction));

    // An action that destroys the button at once: the other actions still run, and nothing fails.
    said.clear();
    // The destroying action comes first, so SayB has to run when the button that listed it no
    // longer exists. The code listener goes with the button, which is why "code" is not expected.
    button->btnEvent = {{eng::Handle<eng::GameObject>(speaker), "DestroyButton"},
                        {eng::Handle<eng::GameObject>(speaker), "SayB"}};
    button->AddClickListener([this] { said.push_back("code"); });
    // Taken before the click, because the raw pointer dangles afterwards and cannot be asked
    // whether the button still lives. Nothing below may use the button member.
    const eng::Handle<UIButton> handle(button);
    Click();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(said, std::vector<std::string>{"scene B"});
    g_button = nullptr;
}

TEST_F(WidgetTest, GroupsCarryTheirNumberAndButtonsTheirGroup) {
    auto* group = canvas->AddComponent<UIGroup>();
    group->nGroupIndex = 3;
    EXPECT_EQ(group->Index(), 3);
    button->uiGroup = eng::Handle<UIGroup>(group);
    button->btnEvent = {{eng::Handle<eng::GameObject>(speaker), "SayA"}};
    // A copy of the whole screen points at the copy's group and keeps the actions.
    eng::GameObject* copy = eng::Instantiate(*canvas);
    auto* copied = copy->GetComponentInChildren<UIButton>();
    ASSERT_NE(copied, nullptr);
    // The group sits inside the copied tree, so the reference moves to the copy's own group
    // instead of staying on the original.
    EXPECT_EQ(copied->uiGroup.Get(), copy->GetComponent<UIGroup>());
    EXPECT_EQ(copied->uiGroup->Index(), 3);
    ASSERT_EQ(copied->btnEvent.size(), 1u);
    EXPECT_EQ(copied->btnEvent[0].method, "SayA");
    // The speaker is outside the copied tree, so the copied action still points at the same
    // object.
    EXPECT_EQ(copied->btnEvent[0].target.Get(), speaker);
}

TEST_F(WidgetTest, AUITextIsTheToolkitsLabel) {
    auto* text = eng::Ui::CreateElement("Label", canvas, eng::Ui::Top(80))->AddComponent<UIText>();
    text->text = "목표 거리";
    text->fontSize = 40;
    text->bold = true;
    // This conversion compiles only while UIText derives from eng::Text; reading the text through
    // the base then shows there is one shared field, not a second one.
    eng::Text* asLabel = text;
    EXPECT_EQ(asLabel->text, "목표 거리");
    Frames(1);
    eng::UiSystem::Find()->BuildDrawList();  // the size is settled when text is drawn
    EXPECT_GE(text->usedFontSize(), 40.0f);
    EXPECT_GT(text->PreferredSize(0, -1), 0.0f);
    eng::GameObject* copy = eng::Instantiate(*text->gameObject(), &canvas->transform());
    auto* copied = copy->GetComponent<UIText>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text, "목표 거리");
    EXPECT_EQ(copied->fontSize, 40.0f);
    EXPECT_TRUE(copied->bold);
}

TEST_F(WidgetTest, TheUiKitsTypesHaveNamesForPrefabFiles) {
    Container::UI::RegisterWidgetTypes();
    RegisterPopupTypes();
    for (const char* name : {"UISlideMenu", "UIButton", "UIGroup", "UIText", "PopupManager", "Popup",
                             "PopupAnimator", "PopupButton", "PopupButtonRow", "PopupDim"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(eng::ComponentTypes::Has(name));
        auto c = eng::ComponentTypes::Create(name);
        ASSERT_NE(c, nullptr);
        // Creating by name and reading the name back catches a type registered under another
        // type's name.
        EXPECT_STREQ(c->TypeName(), name);
    }
}

TEST_F(WidgetTest, APopupPanelReadsItsButtonTableFromAPrefab) {
    // The prefab names its components by type, so the types must be registered before the JSON is
    // read.
    RegisterPopupTypes();
    const char* json = R"({
      "name": "Panel",
      "components": [
        {"type": "RectTransform"},
        {"type": "Popup",
         "dic_popupButtonInfo": {
           "m_keys": [1, 7],
           "m_values": [{"str_name": "예", "color_button": [0.1, 0.2, 0.3, 1]},
                        {"str_name": "종료", "color_button": [0.7, 0.28, 0.23, 1]}]}},
        {"type": "PopupAnimator", "tweenType": 3, "m_fMotionSpeed": 0.3}
      ]
    })";
    std::string error;
    eng::GameObject* prefab = eng::Resources::PrefabFromJson(json, "test", &error);
    ASSERT_NE(prefab, nullptr) << error;
    auto* popup = prefab->GetComponent<Popup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->dic_popupButtonInfo.size(), 2u);
    // Keys and values pair up by position: key 1 takes the first entry and is Yes, key 7 takes the
    // second and is FinishGame.
    EXPECT_EQ(popup->dic_popupButtonInfo.at(PopupButtonType::Yes).str_name, "예");
    EXPECT_EQ(popup->dic_popupButtonInfo.at(PopupButtonType::FinishGame).color_button,
              eng::Color(0.7f, 0.28f, 0.23f, 1));
    // Once the table is built, the key list it was read from holds no value any more.
    EXPECT_FALSE(popup->dic_popupButtonInfo.m_keys.has_value());
    auto* animator = prefab->GetComponent<PopupAnimator>();
    // The file stores the easing as a number; 3 must keep meaning InOutSine, or existing prefabs
    // would change their motion.
    EXPECT_EQ(animator->tweenType, eng::Ease::InOutSine);
    EXPECT_EQ(animator->m_fMotionSpeed, 0.3f);
}

}  // namespace
}  // namespace popuptest
