// The popup service as the game scenes use it: one popup at a time, buttons in the listed order and
// labelled from the table, the pressed kind told to the listener, pause and unpause, the back key of
// a game scene, and the service's registration.
#include "popup_test_support.h"

namespace popuptest {
namespace {

// Drives the popup service through a running engine: a test starts the services, opens a popup,
// runs a frame so that the buttons have their places, taps one and checks what the listener heard.
// The service is reached through PopupManager::Instance, and the open popup, the stored listener
// and the global time scale are the state that the tests watch. A refusal returns nothing to the
// caller, so the tests recognise it by counting this log text.
constexpr const char* kRefused = "popup이 show 되어 있는 상태!!";
// Logged once for each button whose look cannot be taken from the table, either because its kind
// has no row or because there is no localization service.
constexpr const char* kUndefined = "요청 타입이 PopupInfo에 정의되어 있지 않습니다.";

// Short form for the popups of these tests. The button list is always set, so passing {} gives a
// list that is present but empty; a test that wants it absent uses the builder directly. The body
// text is fixed, and the state dump test compares against it.
PopupInfo Describe(std::vector<PopupButtonType> buttons, PopupListener listener = nullptr, bool pause = false,
                   const std::string& title = "제목") {
    return PopupInfo::Builder()
        .SetTitle(title)
        .SetContent("내용")
        .SetButtons(std::move(buttons))
        .SetListener(std::move(listener))
        .SetPauseScene(pause)
        .Build();
}

TEST_F(PopupTest, TheServiceBuildsClosedAndRegistered) {
    PopupManager* m = StartServices();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsShowed());
    EXPECT_FALSE(m->dim->activeSelf());
    ASSERT_TRUE(m->popup.IsValid());
    EXPECT_EQ(m->obj_Animator.Get(), m->popup->gameObject()->GetComponent<PopupAnimator>());
    // The template lies outside the row and stays hidden.
    ASSERT_TRUE(m->popup->basic_PopupButton.IsValid());
    EXPECT_FALSE(m->popup->basic_PopupButton->activeSelf());
    // Being outside the row matters because closing a popup empties the row, and the template has
    // to survive to be copied for the next one.
    EXPECT_FALSE(m->popup->basic_PopupButton->transform().IsChildOf(m->popup->root_button->transform()));
    EXPECT_TRUE(Buttons(*m).empty());
    // Its canvas draws over the screens.
    EXPECT_GE(m->gameObject()->GetComponent<eng::Canvas>()->sortOrder, 1000);
}

TEST_F(PopupTest, AContentsOnlyPopupHasOneConfirmButtonAndNoListener) {
    PopupManager* m = StartServices();
    // An earlier popup's listener stays stored after HidePopup; the next popup replaces it.
    Heard earlier;
    m->ShowPopup(Describe({PopupButtonType::Yes}, earlier.Listener()));
    m->HidePopup();
    // Checks the premise: without a listener left over, the later check for an empty one would
    // prove nothing.
    ASSERT_TRUE(static_cast<bool>(m->OnClosedPopupListener));

    m->ShowPopup("네트워크 연결 확인 후 재접속 해주세요");
    Frames(1);
    ASSERT_TRUE(m->IsShowed());
    EXPECT_TRUE(m->dim->activeSelf());
    EXPECT_EQ(m->popup->txt_title->text, "");
    EXPECT_EQ(m->popup->txt_content->text, "네트워크 연결 확인 후 재접속 해주세요");
    EXPECT_EQ(Types(*m), std::vector{PopupButtonType::Confirm});
    EXPECT_EQ(Labels(*m), std::vector<std::string>{"OK"});
    // The text-only form brings no listener and has to clear the old one, or the tap below would
    // report Confirm to the earlier popup's owner.
    EXPECT_FALSE(static_cast<bool>(m->OnClosedPopupListener));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    Tap(Centre(*Buttons(*m)[0]));
    EXPECT_FALSE(m->IsShowed());
    EXPECT_FALSE(m->dim->activeSelf());
    EXPECT_TRUE(earlier.types.empty());
}

// A closable popup shows its round close button; the button and Dismiss (the back key's way out) close it
// and tell the listener Close. A popup that is not closable shows none and Dismiss leaves it open.
TEST_F(PopupTest, OnlyAClosablePopupShowsItsCloseButtonAndCanBeDismissed) {
    PopupManager* m = StartServices();
    eng::GameObject* close = m->popup->btn_Close.Get();
    ASSERT_NE(close, nullptr);
    // Outside the row, the close button outlives the clearing of the row and is not counted among
    // the listed buttons.
    EXPECT_FALSE(close->transform().IsChildOf(m->popup->root_button->transform()));
    // The same popup is closed once by a tap and once by Dismiss, and both ways must have the same
    // effects.
    for (const bool viaButton : {true, false}) {
        Heard heard;
        m->ShowPopup(PopupInfo::Builder()
                         .SetTitle("메뉴")
                         .SetButtons({PopupButtonType::GoHome, PopupButtonType::RePlay})
                         .SetListener(heard.Listener())
                         .SetPauseScene(true)
                         .SetClosable(true)
                         .Build());
        Frames(30);  // the entrance has ended
        ASSERT_TRUE(m->IsClosable());
        EXPECT_TRUE(close->activeInHierarchy());
        EXPECT_EQ(Types(*m).size(), 2u) << "the close button is not one of the row's";
        if (viaButton)
            Tap(Centre(*close->GetComponent<PopupButton>()));
        else
            EXPECT_TRUE(m->Dismiss());
        EXPECT_FALSE(m->IsShowed());
        EXPECT_EQ(heard.types, std::vector{PopupButtonType::Close});
        EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "a paused game goes on";
    }
    Heard heard;
    // Describe does not set closable, so this popup has the builder's default.
    m->ShowPopup(Describe({PopupButtonType::Confirm}, heard.Listener()));
    Frames(1);
    EXPECT_FALSE(close->activeInHierarchy());
    EXPECT_FALSE(m->IsClosable());
    EXPECT_FALSE(m->Dismiss());
    EXPECT_TRUE(m->IsShowed());
    EXPECT_TRUE(heard.types.empty());
    m->HidePopup();
    // With no popup open, Dismiss reports false, so its caller can tell that nothing was closed.
    EXPECT_FALSE(m->Dismiss()) << "nothing open";
}

TEST_F(PopupTest, ATitledPopupWithoutListHasTitleBodyAndConfirm) {
    PopupManager* m = StartServices();
    m->ShowPopup("네트워크 오류", "다시 시도");
    Frames(1);
    EXPECT_EQ(m->popup->txt_title->text, "네트워크 오류");
    EXPECT_EQ(m->popup->txt_content->text, "다시 시도");
    EXPECT_EQ(Types(*m), std::vector{PopupButtonType::Confirm});
}

// Every button of every row is pressed in a run of its own, 13 runs in all, because one press
// closes the popup and takes the other buttons with it.
TEST_F(PopupTest, ButtonsComeInTheListedOrderLabelledAndEachReportsItsKind) {
    struct Case {
        const char* language;
        std::vector<PopupButtonType> buttons;
        std::vector<std::string> labels;
    };
    using T = PopupButtonType;
    const Case cases[] = {
        {"Korean", {T::Yes, T::No}, {"예", "아니오"}},
        {"English", {T::Yes, T::No}, {"Yes", "No"}},
        {"English", {T::RePlay, T::GoHome}, {"Replay", "Home"}},
        {"Korean", {T::GoHome, T::RePlay, T::FinishGame}, {"홈으로", "다시하기", "종료"}},
        {"English", {T::Start}, {"Start"}},
        {"English", {T::Next, T::Close, T::Reward}, {"Next", "Close", "Get Reward"}},
    };
    for (const Case& c : cases) {
        for (size_t press = 0; press < c.buttons.size(); ++press) {
            SCOPED_TRACE(std::string(c.language) + " " + ToString(c.buttons[0]) + ", press " +
                         std::to_string(press));
            // A fresh engine for each press, so that neither the language nor a listener carries
            // over from the run before.
            Restart();
            PopupManager* m = StartServices(c.language);
            Heard heard;
            m->ShowPopup(Describe(c.buttons, heard.Listener()));
            Frames(1);
            EXPECT_EQ(Types(*m), c.buttons);
            EXPECT_EQ(Labels(*m), c.labels);
            // Side by side, left to right, in the listed order.
            const auto buttons = Buttons(*m);
            // Compares neighbours, so it starts at the second button; a row of one has nothing to
            // compare.
            for (size_t i = 1; i < buttons.size(); ++i)
                EXPECT_LT(Centre(*buttons[i - 1]).x, Centre(*buttons[i]).x);

            Tap(Centre(*buttons[press]));
            EXPECT_EQ(heard.types, std::vector{c.buttons[press]});
            EXPECT_FALSE(m->IsShowed());
            // A press clears the stored listener, whereas HidePopup on its own leaves it in place.
            EXPECT_FALSE(static_cast<bool>(m->OnClosedPopupListener));
        }
    }
}

TEST_F(PopupTest, ButtonsTakeTheColourOfTheirRow) {
    PopupManager* m = StartServices();
    m->ShowPopup(Describe({PopupButtonType::Yes, PopupButtonType::No, PopupButtonType::FinishGame}));
    // Colours can be read as soon as the popup opens, but the rectangles below need a frame of
    // layout first.
    const auto buttons = Buttons(*m);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->Color(), eng::Hex("#E2703A"));
    EXPECT_EQ(buttons[1]->Color(), eng::Hex("#4A6B8A"));
    EXPECT_EQ(buttons[2]->Color(), eng::Hex("#B5473A"));
    // A thumb-sized button, 24 units from the next one.
    Frames(1);
    const auto a = buttons[0]->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
    const auto b = buttons[1]->gameObject()->GetComponent<eng::RectTransform>()->screenRect();
    EXPECT_GE(a.max.y - a.min.y, 96.0f);
    EXPECT_NEAR(b.min.x - a.max.x, 24.0f, 0.01f);
}

TEST_F(PopupTest, ASecondPopupIsRefusedNotQueued) {
    PopupManager* m = StartServices();
    Heard first, second;
    // The first popup pauses and the second does not, so a second one let through by mistake would
    // also show in the time scale.
    m->ShowPopup(Describe({PopupButtonType::Yes, PopupButtonType::No}, first.Listener(), true, "첫째"));
    ASSERT_EQ(eng::Time::timeScale(), 0.0f);

    m->ShowPopup(Describe({PopupButtonType::Confirm}, second.Listener(), false, "둘째"));
    EXPECT_EQ(eng::Log::Count(kRefused), 1);
    // Everything of the first popup stays: texts, buttons, listener, the pause.
    EXPECT_EQ(m->popup->txt_title->text, "첫째");
    EXPECT_EQ(Types(*m), (std::vector{PopupButtonType::Yes, PopupButtonType::No}));
    // The refused popup asked for no pause, and that must not set the game running behind the
    // first one.
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);

    Frames(1);
    Tap(Centre(*Buttons(*m)[1]));
    EXPECT_EQ(first.types, std::vector{PopupButtonType::No});
    // A refused popup's listener is dropped: it hears nothing, not even when the first popup
    // closes.
    EXPECT_TRUE(second.types.empty());
    // Nothing was queued: closing opens nothing.
    Frames(2);
    EXPECT_FALSE(m->IsShowed());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// Here the open popup does not pause and the refused one would. The opposite pair is covered by
// the refusal test above.
TEST_F(PopupTest, APopupThatDoesNotPauseIsRefusedWhilePausedAndTheReverse) {
    PopupManager* m = StartServices();
    m->ShowPopup(Describe({PopupButtonType::Yes}, nullptr, false));
    m->ShowPopup(Describe({PopupButtonType::Yes}, nullptr, true));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "a refused popup must not pause the game";
    EXPECT_EQ(eng::Log::Count(kRefused), 1);
}

// A game-scene component that, like the mode scenes, opens its popup again from inside the listener
// of the first one: refused at once, accepted one frame later.
class FollowUp : public eng::ComponentT<FollowUp> {
    SF_COMPONENT(FollowUp)
  public:
    Heard followUp;
    // When set, a press also starts the routine that tries again one frame later.
    bool waitFrame = false;
    // Runs inside the listener, while the first popup still counts as open, so this ShowPopup is
    // refused.
    void OnPressed() {
        PopupManager::Instance->ShowPopup(Describe({PopupButtonType::Next}, followUp.Listener()));
        if (waitFrame) StartCoroutine(CoShowNextFrame());
    }
    // By the time this resumes, the service has finished the press and closed the first popup, so
    // the way is free.
    eng::Routine CoShowNextFrame() {
        co_await eng::Wait::NextFrame{};
        // The title tells this second try from the refused one, which has the default title.
        PopupManager::Instance->ShowPopup(
            Describe({PopupButtonType::Next}, followUp.Listener(), false, "다음"));
    }
};

TEST_F(PopupTest, AListenerCannotOpenAPopupButOneFrameLaterItCan) {
    PopupManager* m = StartServices();
    auto* flow = eng::GameObject::Create("Flow")->AddComponent<FollowUp>();
    flow->waitFrame = true;
    m->ShowPopup(Describe({PopupButtonType::Confirm}, [flow](PopupButtonType) { flow->OnPressed(); }));
    Frames(1);
    Tap(Centre(*Buttons(*m)[0]));
    // One refusal only: the try from inside the listener failed and the one a frame later did not.
    EXPECT_EQ(eng::Log::Count(kRefused), 1);
    // The click came before the frame count moved on (input is read first), so the routine's next
    // frame is the rest of that same engine frame.
    EXPECT_TRUE(m->IsShowed());
    EXPECT_EQ(m->popup->txt_title->text, "다음");
    EXPECT_EQ(Types(*m), std::vector{PopupButtonType::Next});
    // The new row needs a frame of layout before its button can be tapped.
    Frames(1);
    Tap(Centre(*Buttons(*m)[0]));
    EXPECT_EQ(flow->followUp.types, std::vector{PopupButtonType::Next});
}

// A listener may call back into the service that is calling it, so the service must keep the
// running function alive until it returns.
TEST_F(PopupTest, AListenerThatClosesAndReopensRunsToItsEnd) {
    PopupManager* m = StartServices();
    std::string seen;
    // The listener replaces the stored listener while it runs; its own captures must survive that.
    const std::string word = "a text long enough to live on the heap, not inside the string";
    m->ShowPopup(Describe({PopupButtonType::Yes}, [m, word, &seen](PopupButtonType) {
        // Closing first is necessary, since ShowPopup refuses while a popup is open.
        m->HidePopup();
        m->ShowPopup(Describe({PopupButtonType::No}, [](PopupButtonType) {}));
        // Read after ShowPopup has replaced the stored listener. Had the running function been
        // destroyed with it, this copy would read freed memory.
        seen = word;
    }));
    Frames(1);
    Tap(Centre(*Buttons(*m)[0]));
    EXPECT_EQ(seen, word);
    // As the service closes after every listener, the popup opened inside it closes too.
    EXPECT_FALSE(m->IsShowed());
}

TEST_F(PopupTest, ClosingRemovesEveryButtonOfTheRow) {
    PopupManager* m = StartServices();
    using T = PopupButtonType;
    m->ShowPopup(Describe({T::GoHome, T::RePlay, T::FinishGame}));
    EXPECT_EQ(Buttons(*m).size(), 3u);
    m->HidePopup();
    // Inactive buttons are counted too, and no frame has run since closing: the buttons leave the
    // row at once, not at the end of the frame.
    EXPECT_EQ(m->popup->root_button->gameObject()->GetComponentsInChildren<PopupButton>(true).size(), 0u);
    EXPECT_EQ(m->popup->root_button->transform().childCount(), 0);

    m->ShowPopup(Describe({T::Yes, T::No}));
    EXPECT_EQ(Types(*m), (std::vector{T::Yes, T::No}));
    // The template is untouched by closing.
    EXPECT_TRUE(m->popup->basic_PopupButton.IsValid());
}

// With no button to press, taps cannot close this popup, so whoever opens one has to call
// HidePopup.
TEST_F(PopupTest, APopupWithoutButtonsClosesOnlyByHidePopup) {
    PopupManager* m = StartServices();
    Heard heard;
    m->ShowPopup(Describe({}, heard.Listener()));
    Frames(1);
    EXPECT_TRUE(Buttons(*m).empty());
    // Taps on the panel and on the backdrop around it do nothing.
    Tap(Centre(*m->popup.Get()));
    // A point near the corner of the screen, on the backdrop and away from the panel.
    Tap({40, 40});
    EXPECT_TRUE(m->IsShowed());
    m->HidePopup();
    EXPECT_FALSE(m->IsShowed());
    // HidePopup closes without telling the listener anything.
    EXPECT_TRUE(heard.types.empty());

    // An absent list is shown the same way.
    m->ShowPopup(PopupInfo::Builder().SetContent("x").Build());
    EXPECT_TRUE(m->IsShowed());
    EXPECT_TRUE(Buttons(*m).empty());
}

// The button list is a sequence and not a set, so duplicates are kept. The listener hears only the
// kind and cannot tell which of the two was pressed.
TEST_F(PopupTest, TwoEntriesOfOneKindMakeTwoButtonsReportingIt) {
    PopupManager* m = StartServices();
    Heard heard;
    m->ShowPopup(Describe({PopupButtonType::Yes, PopupButtonType::Yes}, heard.Listener()));
    Frames(1);
    ASSERT_EQ(Types(*m), (std::vector{PopupButtonType::Yes, PopupButtonType::Yes}));
    Tap(Centre(*Buttons(*m)[1]));
    EXPECT_EQ(heard.types, std::vector{PopupButtonType::Yes});
}

// A missing row or a missing service costs a button its label and colour but not its function: it
// is still made, and it still reports its kind.
TEST_F(PopupTest, AKindWithoutRowOrWithoutLocalizationKeepsTheTemplatesLook) {
    struct Case {
        const char* what;
        bool localization;
        bool dropRow;
    };
    for (const Case c :
         {Case{"no row for the kind", true, true}, Case{"no localization service", false, false}}) {
        SCOPED_TRACE(c.what);
        Restart();
        // The services are started one by one here, because StartServices would bring localization
        // along.
        if (c.localization) StartLocalization("English");
        StartSound();
        BuildPopupService();
        Frames(1);
        PopupManager* m = PopupManager::Instance;
        // Taken out of the live table before the popup opens, as the row is looked up when the
        // buttons are made.
        if (c.dropRow) m->popup->dic_popupButtonInfo.erase(PopupButtonType::Reward);
        const std::string templateLabel = m->popup->basic_PopupButton->GetComponent<PopupButton>()->Name();
        const eng::Color templateColor = m->popup->basic_PopupButton->GetComponent<PopupButton>()->Color();

        Heard heard;
        m->ShowPopup(Describe({PopupButtonType::Reward, PopupButtonType::No}, heard.Listener()));
        Frames(1);
        // With localization only Reward lacks its row, which logs once. Without it both Reward and
        // No fail, which logs twice.
        EXPECT_EQ(eng::Log::Count(kUndefined), c.localization ? 1 : 2);
        ASSERT_EQ(Buttons(*m).size(), 2u);
        EXPECT_EQ(Buttons(*m)[0]->Name(), templateLabel);
        EXPECT_EQ(Buttons(*m)[0]->Color(), templateColor);
        if (c.localization) {
            // One failed button does not affect its neighbour, which still gets its own label.
            EXPECT_EQ(Buttons(*m)[1]->Name(), "No");
        }
        Tap(Centre(*Buttons(*m)[0]));
        EXPECT_EQ(heard.types, std::vector{PopupButtonType::Reward});
    }
}

TEST_F(PopupTest, APausingPopupStopsGameTimeAndClosingRestartsIt) {
    PopupManager* m = StartServices();
    m->ShowPopup(Describe({PopupButtonType::Confirm}, nullptr, true));
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    const double before = engine->clock().time;
    // One second of engine frames goes by while the game clock must not move at all.
    Seconds(1);
    EXPECT_EQ(engine->clock().time, before) << "game time stands still behind a pausing popup";
    // The buttons still answer.
    Tap(Centre(*Buttons(*m)[0]));
    EXPECT_FALSE(m->IsShowed());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

// Closing does not restore the scale from before the popup, it sets 1. A game that runs in slow
// motion has to set its own scale again after any popup.
TEST_F(PopupTest, ClosingAlwaysSetsTheTimeScaleToOne) {
    PopupManager* m = StartServices();
    // Slow motion set by the game is not kept by a popup that did not pause.
    eng::Time::SetTimeScale(0.5f);
    m->ShowPopup(Describe({PopupButtonType::Confirm}));
    // Opening a popup that does not pause leaves the time scale as it found it.
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    m->HidePopup();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // HidePopup on a closed popup does the same and nothing else.
    eng::Time::SetTimeScale(0.25f);
    m->HidePopup();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(m->IsShowed());
}

// The back key of a game scene: Escape opens the menu; pressing it again while the menu is open
// opens nothing more and leaves the menu as it is; the menu's buttons answer.
class BackKeyMenu : public eng::ComponentT<BackKeyMenu> {
    SF_COMPONENT(BackKeyMenu)
  public:
    Heard menu;
    // Asks for the menu on each new press of Escape without checking whether a popup is open. The
    // refusal inside ShowPopup is what keeps a second menu from opening.
    void Update() override {
        if (!eng::Input::GetKeyDown(eng::Key::Escape)) return;
        using T = PopupButtonType;
        PopupManager::Instance->ShowPopup(PopupInfo::Builder()
                                              .SetTitle("메뉴")
                                              .SetContent("메뉴를 선택해주세요")
                                              .SetButtons({T::GoHome, T::RePlay, T::FinishGame})
                                              .SetListener(menu.Listener())
                                              .Build());
    }
};

TEST_F(PopupTest, TheBackKeyOpensTheMenuOnceAndTheMenuAnswers) {
    PopupManager* m = StartServices("Korean");
    auto* scene = eng::GameObject::Create("Game")->AddComponent<BackKeyMenu>();
    PressKey(eng::Key::Escape);
    ASSERT_TRUE(m->IsShowed());
    EXPECT_EQ(Labels(*m), (std::vector<std::string>{"홈으로", "다시하기", "종료"}));

    PressKey(eng::Key::Escape);
    // The second press did reach ShowPopup and was refused there.
    EXPECT_EQ(eng::Log::Count(kRefused), 1);
    EXPECT_TRUE(m->IsShowed());
    EXPECT_EQ(Buttons(*m).size(), 3u);

    // The button at index 1 is RePlay, the second in the list given by the scene.
    Tap(Centre(*Buttons(*m)[1]));
    EXPECT_EQ(scene->menu.types, std::vector{PopupButtonType::RePlay});
    EXPECT_FALSE(m->IsShowed());
    // After closing, the back key opens the menu again.
    PressKey(eng::Key::Escape);
    EXPECT_TRUE(m->IsShowed());
}

TEST_F(PopupTest, TheBackdropKeepsTouchesFromTheScreenBehind) {
    PopupManager* m = StartServices();
    // Sort order 0 puts this canvas below the popup canvas, whose order is at least 1000.
    eng::GameObject* screen = eng::Ui::CreateCanvas("Screen", 0);
    int clicks = 0;
    eng::Button* behind =
        eng::Ui::CreateButton("Behind", screen, eng::Ui::Bottom({400, 100}, 40), {.label = "시작"});
    behind->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    // Taken before the popup opens, so both taps land on exactly the same point.
    const eng::Vec2 at = Centre(*behind);
    Tap(at);
    // Shows that the button works at that point; otherwise an unchanged count later on would say
    // nothing about the backdrop.
    ASSERT_EQ(clicks, 1);

    m->ShowPopup(Describe({PopupButtonType::Confirm}));
    Frames(1);
    Tap(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(m->IsShowed());
}

// The two sounds have different owners: the popup manager plays the opening one, and the click
// comes from a component on the sound service's object.
TEST_F(PopupTest, OpeningAndPressingPlayTheirSounds) {
    PopupManager* m = StartServices();
    auto* sound = Container::Sound::SoundPlayer::Instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(m->clip_open);
    // The tick of every button is the sound service's.
    auto* tick = sound->gameObject()->GetComponent<Container::Sound::UiClickSound>();
    ASSERT_NE(tick, nullptr);
    const eng::AudioClip click = tick->clip_click;
    ASSERT_TRUE(click);
    EXPECT_EQ(m->clip_open.path(), "Sounds/popup_open");
    EXPECT_EQ(click.path(), "Sounds/ui_click");

    // Also while the popup pauses the game.
    m->ShowPopup(Describe({PopupButtonType::Confirm}, nullptr, true));
    // No frame has run yet, so the sound starts within ShowPopup itself.
    EXPECT_TRUE(sound->IsPlaying(m->clip_open));
    Seconds(1);
    // The tap comes after a second of paused frames, which shows that buttons and clicks do not
    // depend on game time.
    Tap(Centre(*Buttons(*m)[0]));
    EXPECT_TRUE(sound->IsPlaying(click));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(PopupTest, WithoutTheSoundServiceAPopupStillOpens) {
    // Localization and the popup service are started by hand, because StartServices would also
    // start the sound service.
    StartLocalization("English");
    BuildPopupService();
    Frames(1);
    PopupManager* m = PopupManager::Instance;
    // Guards the premise that there is no sound service, since an instance left over would make
    // the test pass for nothing.
    ASSERT_EQ(Container::Sound::SoundPlayer::Instance, nullptr);
    m->ShowPopup("x");
    Frames(1);
    Tap(Centre(*Buttons(*m)[0]));
    EXPECT_FALSE(m->IsShowed());
}

TEST_F(PopupTest, TheStateDumpShowsTheOpenPopup) {
    PopupManager* m = StartServices("Korean");
    // The key reads as null while no popup is open, both before the first one and after closing.
    EXPECT_TRUE(engine->Dump()["popup"].is_null());
    m->ShowPopup(Describe({PopupButtonType::Yes, PopupButtonType::No}, nullptr, true, "게임 종료"));
    const eng::Json d = engine->Dump()["popup"];
    EXPECT_EQ(d["title"], "게임 종료");
    EXPECT_EQ(d["content"], "내용");
    // The buttons are dumped by the fixed names of their kinds, which do not change with the
    // language, and the labels by the text the player sees.
    EXPECT_EQ(d["buttons"], eng::Json::array({"Yes", "No"}));
    EXPECT_EQ(d["labels"], eng::Json::array({"예", "아니오"}));
    EXPECT_EQ(d["paused"], true);
    m->HidePopup();
    EXPECT_TRUE(engine->Dump()["popup"].is_null());
}

// The newest manager takes over the shared instance as it wakes, and one that goes away may clear
// it only if it is still the one registered.
TEST_F(PopupTest, TheInstanceIsTheNewestManagerUntilItGoes) {
    StartLocalization("English");
    eng::GameObject* first = BuildPopupService();
    Frames(1);
    PopupManager* a = PopupManager::Instance;
    ASSERT_NE(a, nullptr);
    eng::GameObject* second = BuildPopupService();
    Frames(1);
    PopupManager* b = PopupManager::Instance;
    EXPECT_NE(a, b);
    EXPECT_EQ(b->gameObject(), second);
    // The older one going does not unregister the newer.
    eng::Destroy(first);
    // Destroy is followed by a frame so that the object has gone before the instance is checked.
    Frames(1);
    EXPECT_EQ(PopupManager::Instance, b);
    eng::Destroy(second);
    Frames(1);
    // Once the registered manager has gone the instance is null and does not point at a destroyed
    // object.
    EXPECT_EQ(PopupManager::Instance, nullptr);
}

TEST_F(PopupTest, APopupAlwaysCarriesAnAnimator) {
    eng::GameObject* canvas = eng::Ui::CreateCanvas("Canvas");
    // Added alone to an awake panel, to one that wakes later, and through AddTo.
    eng::GameObject* awake = eng::Ui::CreateElement("Awake", canvas, eng::Ui::Centered({10, 10}));
    awake->AddComponent<Popup>();
    eng::GameObject* later = eng::Ui::CreateElement("Later", canvas, eng::Ui::Centered({10, 10}));
    // Switched off before the component is added, so that Popup wakes only on the switch below.
    later->SetActive(false);
    later->AddComponent<Popup>();
    later->SetActive(true);
    eng::GameObject* both = eng::Ui::CreateElement("Both", canvas, eng::Ui::Centered({10, 10}));
    Popup::AddTo(*both);
    for (eng::GameObject* g : {awake, later, both})
        EXPECT_EQ(g->GetComponents<PopupAnimator>().size(), 1u) << g->name;
}

TEST_F(PopupTest, AManagerFindsItsPanelAndAButtonItsManager) {
    StartLocalization("English");
    // Scene data that names neither the panel nor the buttons' manager.
    eng::GameObject* root = eng::Ui::CreateCanvas("Popups", 10);
    // Kept inactive while it is put together, so that the manager wakes only when the panel, the
    // row and the template are in place.
    root->SetActive(false);
    eng::GameObject* panel = eng::Ui::CreateElement("Panel", root, eng::Ui::Centered({500, 400}));
    // The panel is inactive itself and stays asleep when the root is switched on, so the manager
    // has to find it among inactive children.
    panel->SetActive(false);
    auto* popup = panel->AddComponent<Popup>();  // its animator comes when it wakes
    eng::GameObject* row = eng::Ui::CreateElement("Row", panel, eng::Ui::Bottom({400, 100}, 20));
    eng::UiImage* tmpl = eng::Ui::CreateImage("Template", root, eng::Ui::Centered({180, 100}), {1, 1, 1, 1});
    tmpl->gameObject()->AddComponent<PopupButton>();
    eng::Ui::CreateLabel("Label", tmpl->gameObject(), eng::Ui::Stretch(), {.text = "?"});
    tmpl->gameObject()->SetActive(false);
    // The popup's own references are set by hand. Only the manager's panel and animator and the
    // button's manager are left to be found.
    popup->root_button = eng::Handle<eng::RectTransform>(row->GetComponent<eng::RectTransform>());
    popup->basic_PopupButton = eng::Handle<eng::GameObject>(tmpl->gameObject());
    popup->dic_popupButtonInfo = DefaultButtonTable();
    auto* m = root->AddComponent<PopupManager>();
    // Wakes the manager, which now looks for its panel and animator and registers itself as the
    // instance.
    root->SetActive(true);
    Frames(1);

    EXPECT_EQ(PopupManager::Instance, m);
    EXPECT_EQ(m->popup.Get(), popup);
    ASSERT_TRUE(m->obj_Animator.IsValid());
    EXPECT_EQ(m->obj_Animator->gameObject(), panel);
    EXPECT_EQ(panel->GetComponents<PopupAnimator>().size(), 1u) << "one animator, whoever added it";

    Heard heard;
    m->ShowPopup(Describe({PopupButtonType::Close}, heard.Listener()));
    Frames(1);
    ASSERT_EQ(Buttons(*m).size(), 1u);
    // Nothing gave the template a manager, so the button made from it has found one by itself;
    // without it the tap below could not reach the listener.
    EXPECT_EQ(Buttons(*m)[0]->obj_manager.Get(), m);
    EXPECT_EQ(Buttons(*m)[0]->Name(), "Close");
    Tap(Centre(*Buttons(*m)[0]));
    EXPECT_EQ(heard.types, std::vector{PopupButtonType::Close});
}

}  // namespace
}  // namespace popuptest
