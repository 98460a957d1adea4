// The lobby: what it shows on opening, the choices it leaves for the match (map, play mode, computer
// level), the start button, the back key, the settings written at quit, and its review button.
#include <stdexcept>

#include "boot_fixture.h"
#include "engine/ui/opacity_group.h"
#include "game/core/event_manager.h"
#include "game/services/google_play_manager.h"
#include "game/services/localization_manager.h"
#include "game/services/localization_table.h"
#include "game/shell/pvp_robby_manager.h"
#include "game/shell/shell_texts.h"
#include "game/shell/ui_game_mode.h"
#include "game/shell/ui_play_mode.h"
#include "game/ui/pager_view_controller.h"
#include "game/ui/popup_button.h"
#include "game/ui/popup_manager.h"

namespace shelltest {
namespace {

using Container::Popup::PopupButton;
using Container::Popup::PopupButtonType;
using Container::Popup::PopupManager;
using Container::SceneManageMent::SceneLoader;
using Container::UI::UIPagingViewController;
using Pvp::PvpRobbyManager;
using Pvp::UIPlayMode;
using Map = EnumManager::Map;
using PlayerMode = EnumManager::PlayerMode;

// The pager's tests expect the content to rest at whole multiples of this step, so the third card
// (index 2) sits at x = -1088.
constexpr float kStep = 544;           // a card and the space after it
constexpr float kPagerY = 1280 - 496;  // screen y of the pager's middle

// Opens the lobby through real scene loads, drives it with simulated taps, drags and keys, and
// reads the result back from the widgets, from the statics in EnumManager and GameState that
// outlive the scene, and from the stored Prefs. The helpers look their components up on each call,
// because reopening the lobby builds new ones and a pointer kept from before would belong to the
// unloaded scene.
class LobbyTest : public ShellTest {
  protected:
    /// Container, then the lobby, on a device in `language`.
    void OpenLobby(const std::string& language = "English") {
        // The language has to be set before the first scene loads, so that whatever reads it on
        // opening already finds it.
        platform.language = language;
        LoadAndWait("Container");
        Frames(2);
        LoadAndWait("AlPvP_Robby");
        Frames(3);
    }
    /// The lobby once more, through the scene loader (as the game's "home" buttons do).
    void ReopenLobby() {
        // Needs a loaded Container, since the loader is dereferenced without a check; OpenLobby
        // has to come first.
        SceneLoader::Instance()->LoadScene("AlPvP_Robby");
        SettleLoader();
        Seconds(0.3f);  // the curtain's fade-out: taps reach the lobby again
    }
    UIPlayMode* PlayMode() { return FindComponent<UIPlayMode>(); }
    UIPagingViewController* Pager() { return Get<UIPagingViewController>("MapPager"); }
    // Zero on the first card and negative further along, since the content moves left as the pages
    // advance.
    float ContentX() { return Pager()->CachedScrollRect()->content->anchoredPosition.x; }
    // A missing object counts as not shown, so a false result alone does not prove that the object
    // exists. A parent that is switched off hides it as well.
    bool Shown(const char* name) {
        eng::GameObject* g = Object(name);
        return g && g->activeInHierarchy();
    }
    // Counts the stars in the chosen colour and also fails the test if another star is anything
    // but plain white, so a half-tinted star cannot pass as unlit.
    int LitStars() {
        int n = 0;
        for (auto& h : PlayMode()->comLevel) {
            const eng::Color c = h->GetComponent<eng::Graphic>()->color;
            if (c == PlayMode()->color_star)
                ++n;
            else
                EXPECT_EQ(c, eng::Color(1, 1, 1, 1));
        }
        return n;
    }
    /// A slow drag across the pager that moves the cards by about `pages` pages.
    void Page(float pages) {
        // Drags 34 units past the whole step, in the direction of travel, and leaves it to the
        // pager to settle on the card. For one page forward the finger goes from x = 560 by -578
        // to -18; for two pages back it goes from 160 by +1122 to 1282. Zero is treated as a
        // backward drag of 34, so callers must not pass it to mean "stay".
        const float total = -kStep * pages - (pages > 0 ? 34.0f : -34.0f);
        Drag({360 + (pages > 0 ? 200 : -200), kPagerY}, {360 + (pages > 0 ? 200 : -200) + total, kPagerY},
             12);
        // The pager needs this time to come to rest; the exact checks of ContentX() after a page
        // depend on it.
        Seconds(0.5f);
    }
    /// The open popup's button of a kind, or nullptr.
    PopupButton* PopupButtonOf(PopupButtonType type) {
        // Returns nullptr when there is no popup service, when no popup is open, and when the open
        // popup has no visible button of that kind.
        PopupManager* m = PopupManager::Instance;
        if (!m || !m->IsShowed()) return nullptr;
        for (auto* b : m->gameObject()->GetComponentsInChildren<PopupButton>())
            if (b->Type() == type && b->gameObject()->activeInHierarchy()) return b;
        return nullptr;
    }
};

// Pins the defaults with nothing chosen or stored beforehand; several later tests rely on them,
// above all on the first page, computer play and level 3.
TEST_F(LobbyTest, TheFirstOpeningShowsTheGoBoardAgainstTheComputerAtLevelThree) {
    OpenLobby();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlPvP_Robby"}));
    EXPECT_FLOAT_EQ(ContentX(), 0);
    EXPECT_EQ(Get<Container::UI::UIPageControl>("PageControl")->currentPage(), 0);
    EXPECT_EQ(EnumManager::eMap, Map::eBaduk);
    EXPECT_EQ(EnumManager::playerMode, PlayerMode::ePvsCom);
    EXPECT_TRUE(PlayMode()->toggle_1pvsCom->isOn);
    EXPECT_FALSE(PlayMode()->toggle_1pvs2p->isOn);
    EXPECT_TRUE(Shown("LevelPanel"));
    EXPECT_TRUE(Shown("DuelOptions"));
    EXPECT_FALSE(Shown("LineOptions"));
    EXPECT_FALSE(Shown("StageOptions"));
    EXPECT_EQ(LitStars(), 3);
    EXPECT_EQ(PlayMode()->text_ComLevel->text, "AI Level : 3");
    EXPECT_EQ(GameState::ComLevel(), 3);
    EXPECT_EQ(eng::Prefs::GetInt("ComLevel", -1), 3);  // written when the lobby opens
    // The piece count set on the lobby's manager has to reach GameState, where it can be read
    // after the lobby is gone.
    EXPECT_EQ(GameState::TotalAlCnt(), FindComponent<PvpRobbyManager>()->alNum);
    EXPECT_EQ(Container::App::TargetFrameRate(), 30);
    // Four cards, one per map, in map order.
    const eng::Transform* content = &Pager()->CachedScrollRect()->content->transform();
    // An assertion rather than an expectation, because the loop below reads children 0 to 3.
    ASSERT_EQ(content->childCount(), 4);
    const char* cards[] = {"Card_Baduk", "Card_Janggi", "Card_Line", "Card_Stage"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(content->GetChild(i)->gameObject().name, cards[i]);
}

TEST_F(LobbyTest, TheStoredLevelIsShownAndHandedToTheMatchWithoutATap) {
    // The stored number is held to the range 0 to 5: 9 becomes 5 and -2 becomes 0, and the
    // corrected value is written back. Zero is a valid level that lights no star.
    struct Case {
        int stored, shown;
    } cases[] = {{5, 5}, {1, 1}, {0, 0}, {9, 5}, {-2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case needs an application that has not opened a lobby yet, so the fixture is taken
        // down and set up again. The first pass replaces the one the framework made, and the
        // framework takes down the last one. Pointers from an earlier pass are dead after this.
        TearDown();
        SetUp();
        // Must come after SetUp, which provides the engine, and before OpenLobby, since the lobby
        // reads the level while it opens.
        engine->settings().SetInt("ComLevel", c.stored);
        OpenLobby();
        EXPECT_EQ(LitStars(), c.shown);
        EXPECT_EQ(GameState::ComLevel(), c.shown);
        EXPECT_EQ(eng::Prefs::GetInt("ComLevel", -1), c.shown);
        EXPECT_EQ(PlayMode()->text_ComLevel->text, "AI Level : " + std::to_string(c.shown));
    }
}

TEST_F(LobbyTest, TappingAStarChoosesThatLevel) {
    OpenLobby();
    // The order goes up and then down, so stars have to go out as well as light up. The last
    // value, 1, is the one the check of the settings store after the loop expects.
    for (int level : {2, 5, 1}) {
        SCOPED_TRACE(level);
        // Stars are numbered from 1 but stored from 0, so level 5 is the star at index 4.
        TapOn(*PlayMode()->comLevel[level - 1].Get());
        EXPECT_EQ(LitStars(), level);
        EXPECT_EQ(GameState::ComLevel(), level);
        EXPECT_EQ(eng::Prefs::GetInt("ComLevel", -1), level);
        EXPECT_EQ(PlayMode()->text_ComLevel->text, "AI Level : " + std::to_string(level));
    }
    // It survives a restart of the application (the settings store).
    EXPECT_EQ(eng::Settings(dataDir.string()).GetInt("ComLevel", -1), 1);
}

// Master sits beside the stars: choosing it unlights them and keeps the stored level for when a star
// is pressed again, which also switches Master off. The choice is a key of its own.
TEST_F(LobbyTest, MasterBesideTheStarsIsChosenStoredAndLeftByAStar) {
    OpenLobby();
    eng::Toggle* master = PlayMode()->toggle_Master.Get();
    ASSERT_NE(master, nullptr);
    EXPECT_FALSE(master->isOn);
    EXPECT_FALSE(GameState::ComMaster());
    // The default of -1 tells a stored 0 from a missing key: opening the lobby has already written
    // the choice.
    EXPECT_EQ(eng::Prefs::GetInt("ComMaster", -1), 0);
    TapOn(*master->gameObject());
    EXPECT_TRUE(master->isOn);
    EXPECT_TRUE(GameState::ComMaster());
    EXPECT_EQ(LitStars(), 0);
    EXPECT_EQ(GameState::ComLevel(), 3) << "the level stays";
    EXPECT_EQ(eng::Prefs::GetInt("ComLevel", -1), 3);
    // A second store opened on the same folder must find the value, which shows that the tap wrote
    // it out and did not just change it in memory.
    EXPECT_EQ(eng::Settings(dataDir.string()).GetInt("ComMaster", -1), 1);

    // Opened again (a restart keeps the store): still Master.
    ReopenLobby();
    // Fetched again, because the reopened lobby has its own toggle and the earlier pointer belongs
    // to the one that was unloaded.
    master = PlayMode()->toggle_Master.Get();
    EXPECT_TRUE(master->isOn);
    EXPECT_TRUE(GameState::ComMaster());
    EXPECT_EQ(LitStars(), 0);

    // Index 4 is the fifth star. One tap has to do three things: switch Master off, light five
    // stars and store level 5.
    TapOn(*PlayMode()->comLevel[4].Get());
    EXPECT_FALSE(master->isOn);
    EXPECT_FALSE(GameState::ComMaster());
    EXPECT_EQ(LitStars(), 5);
    EXPECT_EQ(GameState::ComLevel(), 5);
    EXPECT_EQ(eng::Settings(dataDir.string()).GetInt("ComMaster", -1), 0);

    // Pressing Master twice goes back to the level.
    TapOn(*master->gameObject());
    // The first press puts out the five stars but leaves level 5 in place, so the second press has
    // a level to return to.
    TapOn(*master->gameObject());
    EXPECT_FALSE(GameState::ComMaster());
    EXPECT_EQ(LitStars(), 5);
}

TEST_F(LobbyTest, OnlyAStoredOneMeansMaster) {
    // Values other than 1 must read as "not Master", including 2 and -1, which a plain test for
    // non-zero would accept.
    for (int stored : {1, 2, -1, 0}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        engine->settings().SetInt("ComMaster", stored);
        OpenLobby();
        EXPECT_EQ(GameState::ComMaster(), stored == 1);
        EXPECT_EQ(PlayMode()->toggle_Master->isOn, stored == 1);
        // No level is stored in these cases, so without Master the default of three stars shows.
        EXPECT_EQ(LitStars(), stored == 1 ? 0 : 3);
    }
}

TEST_F(LobbyTest, PagingChoosesTheMapAndItsOptions) {
    OpenLobby();
    // Each step starts where the one before ended: from page 0 to 1, 2, 3, back to 2, then two
    // pages back to 0. The two duel maps share one group of options, and only they show the level,
    // as the mode stays on play against the computer.
    struct Step {
        float pages;
        Map map;
        const char* options;
        bool level;
    } steps[] = {
        {1, Map::eJanggi, "DuelOptions", true},  {1, Map::eLine, "LineOptions", false},
        {1, Map::eStage, "StageOptions", false}, {-1, Map::eLine, "LineOptions", false},
        {-2, Map::eBaduk, "DuelOptions", true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.map));
        Page(s.pages);
        EXPECT_EQ(EnumManager::eMap, s.map);
        // The map's number doubles as its page index, so eStage, number 3, must rest at -1632.
        // Reordering the enum or the cards alone would break this.
        EXPECT_FLOAT_EQ(ContentX(), -kStep * static_cast<float>(s.map));
        EXPECT_EQ(Get<Container::UI::UIPageControl>("PageControl")->currentPage(), static_cast<int>(s.map));
        // Checks all three groups, so that the group of the page just left must be gone too.
        for (const char* o : {"DuelOptions", "LineOptions", "StageOptions"})
            EXPECT_EQ(Shown(o), std::string(o) == s.options) << o;
        EXPECT_EQ(Shown("LevelPanel"), s.level);
    }
}

// At any window width the cards beside the current one peek in cleanly: a card cut by the pager's edge
// shows no words (title, text, player chip), a card wholly in view shows them all.
TEST_F(LobbyTest, CardsCutByThePagersEdgeShowNoWordsAtAnyWidth) {
    OpenLobby();
    for (const eng::Vec2 screen : {eng::Vec2(720, 1280), eng::Vec2(1280, 720), eng::Vec2(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)));
        // The size changes while the lobby is open, so the cards have to adapt without a reload.
        eng::UiSystem::Find()->SetScreenSize(screen);
        // These are moves, not page numbers: the checks run on page 0, then 1, then 2.
        for (const float pages : {0.0f, 1.0f, 1.0f}) {
            if (pages != 0) Page(pages);
            // Lets the layout and the fading of the words catch up with the new size or page
            // before the rectangles are read.
            Frames(3);
            const eng::Transform& content = Pager()->CachedScrollRect()->content->transform();
            const eng::UiRect view = Object("Viewport")->GetComponent<eng::RectTransform>()->screenRect();
            // These count cards, so that the loop cannot pass simply because no card fell into a
            // checked case.
            int wordy = 0, cut = 0;
            for (int i = 0; i < content.childCount(); ++i) {
                const eng::Transform* card = content.GetChild(i);
                const eng::UiRect r = card->gameObject().GetComponent<eng::RectTransform>()->screenRect();
                const float alpha =
                    card->Find("Words")->gameObject().GetComponent<eng::OpacityGroup>()->alpha;
                // Half a unit of slack absorbs rounding: with the view starting at 0, a card
                // starting at -0.3 is still whole, while one starting at -0.8 is cut.
                const bool whole = r.min.x >= view.min.x - 0.5f && r.max.x <= view.max.x + 0.5f;
                // Cards entirely outside the view are not checked, as their words cannot be seen
                // either way. A card that only touches the edge counts as outside.
                const bool hidden = r.max.x <= view.min.x || r.min.x >= view.max.x;
                SCOPED_TRACE(card->gameObject().name);
                if (whole) {
                    EXPECT_FLOAT_EQ(alpha, 1.0f);
                    ++wordy;
                } else if (!hidden) {
                    EXPECT_FLOAT_EQ(alpha, 0.0f) << "a peeking card shows words cut by the edge";
                    ++cut;
                }
            }
            EXPECT_GE(wordy, 1) << "the current card reads in full";
            // Only the narrow window must cut a neighbour; in the wider ones a neighbour may fit
            // completely, so no cut card is demanded there.
            if (screen.x == 720) EXPECT_GE(cut, 1) << "the neighbours peek in";
        }
        // Back from page 2 to page 0, so the next window size starts from the same place.
        Page(-2);
    }
}

// The panel depends on two choices, map and mode, and both are kept in EnumManager, which the
// reopened lobby reads to restore the page and the toggles.
TEST_F(LobbyTest, TwoPlayersHideTheLevelAndTheLobbyReopensOnTheLastChoice) {
    OpenLobby();
    TapOn(*Object("Toggle_1Pvs2P"));
    EXPECT_EQ(EnumManager::playerMode, PlayerMode::ePvsP);
    EXPECT_FALSE(Shown("LevelPanel"));
    Page(1);
    EXPECT_EQ(EnumManager::eMap, Map::eJanggi);
    EXPECT_FALSE(Shown("LevelPanel"));  // a duel map, but two people play

    ReopenLobby();
    // Page 1 is restored from the map alone; no drag takes place in the new lobby.
    EXPECT_FLOAT_EQ(ContentX(), -kStep);
    EXPECT_EQ(Get<Container::UI::UIPageControl>("PageControl")->currentPage(), 1);
    EXPECT_TRUE(PlayMode()->toggle_1pvs2p->isOn);
    EXPECT_FALSE(PlayMode()->toggle_1pvsCom->isOn);
    EXPECT_FALSE(Shown("LevelPanel"));

    // Still on the second duel map, so switching the mode back is enough to bring the panel up
    // again.
    TapOn(*Object("Toggle_1PvsCom"));
    EXPECT_EQ(EnumManager::playerMode, PlayerMode::ePvsCom);
    EXPECT_TRUE(Shown("LevelPanel"));
}

// Here the mode is still play against the computer, so it is the map alone that must keep the
// panel hidden when the lobby opens.
TEST_F(LobbyTest, ReopeningOnLineOrStageKeepsTheLevelPanelHidden) {
    OpenLobby();
    Page(2);
    ASSERT_EQ(EnumManager::eMap, Map::eLine);
    ReopenLobby();
    EXPECT_FLOAT_EQ(ContentX(), -kStep * 2);
    EXPECT_TRUE(Shown("LineOptions"));
    EXPECT_FALSE(Shown("LevelPanel"));
}

// Scene data may put the two option components in either order: the level panel must follow the map
// whichever of them starts first.
TEST_F(LobbyTest, WhicheverOptionComponentStartsFirstLineShowsNoLevelPanel) {
    for (bool gameModeFirst : {false, true}) {
        SCOPED_TRACE(gameModeFirst ? "UIGameMode first" : "UIPlayMode first");
        TearDown();
        SetUp();
        // Set before the scene loads, because this small scene has no pager and the components can
        // learn the map only from here.
        EnumManager::eMap = Map::eLine;
        // Builds the two components and the objects they switch, nothing else. The flag is
        // captured by value and decides which component is created first.
        eng::SceneManager::Register("Options", [gameModeFirst](eng::Scene&) {
            Pvp::UIGameMode* game = nullptr;
            if (gameModeFirst) game = eng::GameObject::Create("UIGameMode")->AddComponent<Pvp::UIGameMode>();
            auto* mode = eng::GameObject::Create("UIPlayMode")->AddComponent<UIPlayMode>();
            if (!gameModeFirst) game = eng::GameObject::Create("UIGameMode")->AddComponent<Pvp::UIGameMode>();
            // The references are filled in after both components exist, since the game mode
            // component needs the play mode one in either order.
            mode->gbj_level = eng::Handle<eng::GameObject>(eng::GameObject::Create("LevelPanel"));
            // There are three groups for four maps, so the map's number is not an index here:
            // eLine is 2, yet the group expected to show is the second entry.
            for (const char* name : {"DuelOptions", "LineOptions", "StageOptions"})
                mode->toggles.push_back(eng::Handle<eng::GameObject>(eng::GameObject::Create(name)));
            game->uiPlayMode = eng::Handle<UIPlayMode>(mode);
        });
        LoadAndWait("Options");
        Frames(2);
        EXPECT_FALSE(Shown("LevelPanel"));
        EXPECT_TRUE(Shown("LineOptions"));
        EXPECT_FALSE(Shown("DuelOptions"));
    }
}

TEST_F(LobbyTest, TheStartButtonOpensTheSceneOfTheMap) {
    for (const char* name : {"AlPvP_Baduk_Setting", "AlPvp_Janggi_Game", "AlLine", "AlStage"})
        eng::SceneManager::Register(
            name, [name](eng::Scene&) { eng::GameObject::Create(std::string("In") + name); });
    OpenLobby();
    struct Case {
        Map map;
        PlayerMode mode;
        const char* scene;
    } cases[] = {
        {Map::eBaduk, PlayerMode::ePvsCom, "AlPvP_Baduk_Setting"},
        {Map::eBaduk, PlayerMode::ePvsP,
         "AlPvP_Baduk_Setting"},  // the Go board always goes through placement
        {Map::eJanggi, PlayerMode::ePvsCom, "AlPvp_Janggi_Game"},
        {Map::eLine, PlayerMode::ePvsP, "AlLine"},
        {Map::eStage, PlayerMode::ePvsCom, "AlStage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The choice is written straight to the statics and the lobby is reopened to pick it up.
        // From the second case on, this also leads back from the match scene to the lobby.
        EnumManager::eMap = c.map;
        EnumManager::playerMode = c.mode;
        ReopenLobby();
        TapOn(*Object("StartButton"));
        // The target is known as soon as the button is tapped, so it is checked before the change
        // has run; the loaded scenes are checked only once the loader has settled.
        EXPECT_EQ(SceneLoader::Instance()->targetScene(), c.scene);
        SettleLoader();
        EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", c.scene}));
        // The choices stay for the mode scene to read.
        EXPECT_EQ(EnumManager::eMap, c.map);
        EXPECT_EQ(EnumManager::playerMode, c.mode);
    }
    // Seven lies beyond the four maps, so there is no scene to name and the result is empty
    // instead of a default.
    EXPECT_EQ(PvpRobbyManager::SceneForMap(static_cast<Map>(7)), std::nullopt);
}

TEST_F(LobbyTest, StartingAModeWhoseSceneDoesNotExistKeepsThePlayerInTheLobby) {
    // Removes the scene from the registry, so the start button asks the loader for a name it does
    // not know.
    eng::SceneManager::Unregister("AlLine");
    OpenLobby();
    Page(2);
    ASSERT_EQ(EnumManager::eMap, Map::eLine);
    TapOn(*Object("StartButton"));
    EXPECT_TRUE(eng::Log::Contains("SceneLoader: no scene named 'AlLine'"));
    // Longer than a whole change takes, so a change that had started in spite of the message would
    // show up in the list of loaded scenes.
    Seconds(2);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlPvP_Robby"}));
    // The lobby still answers.
    Page(-1);
    EXPECT_EQ(EnumManager::eMap, Map::eJanggi);
}

// Walks through both answers: No closes the question and leaves the game running, and only Yes
// requests the quit.
TEST_F(LobbyTest, TheBackKeyAsksBeforeQuitting) {
    OpenLobby("Korean");
    PressKey(eng::Key::Escape);
    PopupManager* popups = PopupManager::Instance;
    ASSERT_TRUE(popups->IsShowed());
    // The Korean texts mean "Quit game" and "Do you want to quit the game?"; checking them also
    // shows that the popup uses the device language.
    EXPECT_EQ(popups->popup->txt_title->text, "게임 종료");
    EXPECT_EQ(popups->popup->txt_content->text, "게임을 종료하시겠습니까?");
    ASSERT_NE(PopupButtonOf(PopupButtonType::Yes), nullptr);
    ASSERT_NE(PopupButtonOf(PopupButtonType::No), nullptr);
    Seconds(0.5f);

    // The back key again while the question is open asks for a second popup, which is refused.
    PressKey(eng::Key::Escape);
    // The logged message says that a popup is already shown. The key press must neither stack a
    // second question nor count as a yes.
    EXPECT_TRUE(eng::Log::Contains("popup이 show 되어 있는 상태!!"));
    EXPECT_FALSE(engine->quitRequested());

    TapOn(*PopupButtonOf(PopupButtonType::No));
    EXPECT_FALSE(popups->IsShowed());
    EXPECT_FALSE(engine->quitRequested());

    // Asks again, to show that a refused second request and a No do not stop the question from
    // opening later.
    PressKey(eng::Key::Escape);
    Seconds(0.5f);
    TapOn(*PopupButtonOf(PopupButtonType::Yes));
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(LobbyTest, WithoutAPopupServiceTheBackKeyQuitsAtOnce) {
    // A service scene with a loader but no popups.
    eng::SceneManager::Register("Container", [](eng::Scene&) {
        // Registering under the name Container puts this scene in place of the usual one, so it
        // has to happen before OpenLobby loads it.
        eng::GameObject::Create("EventManager")->AddComponent<EventManager>();
        eng::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    });
    OpenLobby();
    // Confirms the precondition: with a popup service present the key would ask first and the test
    // would prove nothing.
    ASSERT_EQ(PopupManager::Instance, nullptr);
    PressKey(eng::Key::Escape);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(LobbyTest, QuittingWritesZeroToFirstAndGameCnt) {
    OpenLobby();
    // Values other than zero are stored first, so the zeros found afterwards can only come from
    // the quit handling.
    eng::Prefs::SetInt("First", 7);
    eng::Prefs::SetInt("GameCnt", 12);
    engine->NotifyQuit();
    EXPECT_EQ(eng::Prefs::GetInt("First", -1), 0);
    EXPECT_EQ(eng::Prefs::GetInt("GameCnt", -1), 0);
    // Read through a fresh store on the same folder, because values left in memory would be lost
    // when the application ends.
    EXPECT_EQ(eng::Settings(dataDir.string()).GetInt("GameCnt", -1), 0);
}

TEST_F(LobbyTest, WithoutANetworkTheLobbyOffersOnlyToQuit) {
    // The connection has to be off before the lobby opens, since the message is expected right
    // after opening, without any input.
    platform.network = false;
    OpenLobby("Korean");
    PopupManager* popups = PopupManager::Instance;
    ASSERT_TRUE(popups->IsShowed());
    // The Korean texts mean "Network error" and "Please check the network connection and
    // reconnect".
    EXPECT_EQ(popups->popup->txt_title->text, "네트워크 오류");
    EXPECT_EQ(popups->popup->txt_content->text, "네트워크 연결 확인 후 재접속 해주세요");
    ASSERT_NE(PopupButtonOf(PopupButtonType::Confirm), nullptr);
    // There is no choice to carry on: the single Confirm button ends the game.
    EXPECT_EQ(PopupButtonOf(PopupButtonType::Yes), nullptr);
    Seconds(0.5f);
    TapOn(*PopupButtonOf(PopupButtonType::Confirm));
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(LobbyTest, WithANetworkTheLobbyOpensWithoutAMessage) {
    OpenLobby();
    // Waits, so that a message arriving late would be caught as well.
    Seconds(1);
    EXPECT_FALSE(PopupManager::Instance->IsShowed());
}

TEST_F(LobbyTest, ALobbyOpenedOnItsOwnBringsTheServicesOnce) {
    LoadAndWait("AlPvP_Robby");
    // The lobby fetches the missing Container by itself, which takes some frames, so the test
    // waits up to two seconds for it.
    ASSERT_TRUE(RunUntil([] { return IsLoaded("Container"); }, 2));
    // The extra second would let a second copy of Container appear in the list, which must hold
    // exactly one. The lobby comes first there because it was loaded first.
    Seconds(1);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"AlPvP_Robby", "Container"}));
    EXPECT_NE(SceneLoader::Instance(), nullptr);
}

TEST_F(LobbyTest, TheWholeBootEndsInTheLobby) {
    BootToLobby();
    // The list is compared as a whole, so a screen left over from the boot would fail the test.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Container", "AlPvP_Robby"}));
    EXPECT_NE(Object("StartButton"), nullptr);
    EXPECT_EQ(LitStars(), 3);
}

// ---- the review button ----

struct FakeReviewStore : Container::Store::AppStoreServices {
    // Chooses how the fake answers a request: a token to launch with, success without a token, a
    // failed status with code 3, or an exception thrown before the callback is called.
    enum class Answer { Info, NoInfo, Error, Throw } answer = Answer::Info;
    int launched = 0;
    struct Review : Container::Store::ReviewClient {
        // The client keeps a reference and counts in the store, so the test can read the count
        // after the client is gone. The store has to outlive its clients.
        FakeReviewStore& s;
        explicit Review(FakeReviewStore& store) : s(store) {}
        void RequestReviewFlow(
            std::function<void(const Container::Store::StoreStatus&, const Container::Store::ReviewInfo*)>
                done) override {
            if (s.answer == Answer::Throw) throw std::runtime_error("review service gone");
            // A local object, and the callback runs before this function returns, so the pointer
            // handed over is good only during the callback. Whoever needs the token later must
            // copy it.
            Container::Store::ReviewInfo info{"review-token"};
            if (s.answer == Answer::Info)
                done({}, &info);
            else if (s.answer == Answer::NoInfo)
                done({}, nullptr);
            else
                done({.ok = false, .errorCode = 3}, nullptr);
        }
        // Reports the review as finished at once, so the flow completes without waiting for
        // further frames.
        void LaunchReviewFlow(const Container::Store::ReviewInfo&, std::function<void()> done) override {
            ++s.launched;
            done();
        }
    };
    // The fake covers reviews only; a caller asking for an update client gets null.
    std::unique_ptr<Container::Store::AppUpdateClient> CreateUpdateClient() override { return nullptr; }
    std::unique_ptr<Container::Store::ReviewClient> CreateReviewClient() override {
        return std::make_unique<Review>(*this);
    }
};

TEST_F(LobbyTest, TheReviewButtonOpensTheReviewOrTheStorePage) {
    using Answer = FakeReviewStore::Answer;
    // One tap must lead to exactly one outcome, the review or the store page. Failures of the
    // service, even an exception, fall back to the page. A null log text means that no message is
    // checked.
    struct Case {
        const char* name;
        bool store;
        Answer answer;
        bool opensPage;
        const char* logged;
    } cases[] = {
        {"no store services (desktop)", false, Answer::Info, true, "no in-app review here"},
        {"review flow offered", true, Answer::Info, false, "LaunchReviewFlow review-token"},
        {"no review to offer", true, Answer::NoInfo, true, nullptr},
        {"store error", true, Answer::Error, true, "error code 3"},
        {"store throws", true, Answer::Throw, true, "review service gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Made anew for each case, so the launch count starts at zero.
        FakeReviewStore store;
        store.answer = c.answer;
        // Installed before the lobby opens. The first case skips this step, which leaves the game
        // without store services, as on a desktop.
        if (c.store) Container::Store::UseAppStoreServices(&store);
        OpenLobby();
        TapOn(*Object("Rate")->transform().Find("Button")->gameObject().GetComponent<eng::Button>());
        if (c.opensPage)
            EXPECT_EQ(platform.openedUrls, std::vector<std::string>{GooglePlayManager::REVIEW_URL});
        else
            EXPECT_TRUE(platform.openedUrls.empty());
        // The count has to agree with the page check above: no launch when the page opened, and
        // one launch, not two, otherwise.
        EXPECT_EQ(store.launched, c.opensPage ? 0 : 1);
        if (c.logged) {
            EXPECT_TRUE(eng::Log::Contains(c.logged)) << c.logged;
        }
        // The services are registered by plain pointer and the store ends with this pass, so the
        // pointer is cleared before it would dangle.
        Container::Store::UseAppStoreServices(nullptr);
    }
}

TEST_F(LobbyTest, TheReviewButtonDoesNothingWithoutTheStoreFront) {
    // This Container holds a scene loader and nothing else, so the lobby finds no store front to
    // hand the request to.
    eng::SceneManager::Register("Container", [](eng::Scene&) {
        eng::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    });
    OpenLobby();
    // Calls the button's handler directly; it has to return quietly and not open a page by itself.
    FindComponent<PvpRobbyManager>()->OnClicked_GoPlayStore();
    EXPECT_TRUE(platform.openedUrls.empty());
}

TEST_F(LobbyTest, TheLobbyReadsInTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* start;
        const char* tagline;
    } cases[] = {{"Korean", "게임 시작", "돌을 튕겨 판 밖으로!"},
                 {"English", "Play", "Flick the stones off the board!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is chosen when the application starts up, so each one gets a fresh fixture
        // instead of a switch in the open lobby.
        TearDown();
        SetUp();
        OpenLobby(c.language);
        EXPECT_EQ(
            Object("StartButton")->transform().Find("Label")->gameObject().GetComponent<eng::Text>()->text,
            c.start);
        EXPECT_EQ(Get<eng::Text>("Tagline")->text, c.tagline);
    }
}

}  // namespace
}  // namespace shelltest
