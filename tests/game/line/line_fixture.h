#pragma once
// The Line match on the real engine, headless: the game scene fixture with the Line scene's own steps:
// choosing the player count, the start popup, flicks through the flick controller as a person makes
// them, and the match's stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "game/core/al.h"
#include "game/core/al_controller.h"
#include "game/core/player.h"
#include "game/modes/line/line_look.h"
#include "game/modes/line/line_manager.h"
#include "game/modes/line/line_texts.h"
#include "game/modes/line/ui_line_select_menu.h"
#include "game/modes/line/ui_line_top_display.h"
#include "game/services/localization_manager.h"
#include "support/game/scene_test.h"

namespace line {

using Container::Popup::PopupButtonType;
using Line::LineManager;
using Line::LinePhase;
using sftest::DragEvent;
using sftest::KeyPressEvent;
using sftest::TapEvent;

class LineTest : public sftest::SceneTest {
  protected:
    LineTest() : SceneTest("line_") {}

    static LineManager* Manager() { return LineManager::Instance(); }
    LinePhase Phase() const { return Manager() ? Manager()->phase() : LinePhase::Choosing; }
    Line::UILineSelectMenu* Chooser() const { return Find<Line::UILineSelectMenu>(); }
    Line::UILineTopDisplay* Ranking() const { return Find<Line::UILineTopDisplay>(); }

    /// Opens the Line scene through the scene loader and runs until its chooser has started.
    void OpenLine() {
        Open("AlLine");
        ASSERT_NE(Manager(), nullptr);
        ASSERT_NE(Chooser(), nullptr);
    }
    /// Runs until the match reaches `phase` (or later stages when `orLater`).
    bool RunUntilPhase(LinePhase phase, float maxSeconds = 30) {
        return RunUntil([&] { return Manager() && Manager()->phase() == phase; }, maxSeconds);
    }
    /// Sets the chooser to `players` with its buttons, presses start and waits for the start popup.
    void ChooseAndStart(int players) {
        Line::UILineSelectMenu* c = Chooser();
        ASSERT_NE(c, nullptr);
        for (int guard = 0; c->nNumber < players && guard < 10; ++guard) TapUi("btn_Plus");
        for (int guard = 0; c->nNumber > players && guard < 10; ++guard) TapUi("btn_Minus");
        ASSERT_EQ(c->nNumber, players);
        TapUi("btn_Start");
        ASSERT_TRUE(RunUntilPhase(LinePhase::StartPopup, 10));
        ASSERT_TRUE(RunUntil([] { return PopupOpen(); }, 2));
        Seconds(0.6f);  // the popup's entrance
    }
    /// Presses the start popup's Start and runs until the first player's aim.
    void PressStartAndAim() {
        PressPopupButton(PopupButtonType::Start);
        ASSERT_TRUE(RunUntilPhase(LinePhase::Aiming, 10));
        Seconds(0.2f);
    }
    Player* PlayerAt(int i) const {
        const auto* m = Manager();
        return m && i < static_cast<int>(m->list_player.size()) ? m->list_player[i].Get() : nullptr;
    }
    static Al* StoneOf(const Player* p) {
        if (!p) return nullptr;
        return p->gameObject()->GetComponentInChildren<Al>(true);
    }
    /// The drag of a person's flick of the current stone: pressed on its top, dragged `length` world
    /// units along the lane (turned by `degrees` towards +x) over `seconds`.
    eng::ScriptEvent FlickEvent(float length, double seconds, float degrees = 0) const {
        const Al* al = Manager()->CurrentAl();
        const eng::Vec3 c = al->transform().position();
        const eng::Vec3 top(c.x, c.y + Line::Look::kStoneHeight * 0.5f, c.z);
        const float a = eng::Mathf::Deg2Rad * degrees;
        const eng::Vec3 end(c.x + std::sin(a) * length, Line::Look::kLaneTop, c.z + std::cos(a) * length);
        return DragEvent(0, Pixel(top), Pixel(end), seconds);
    }
    /// Flicks the current stone and runs until the turn has been scored (the ranking refreshed).
    void FlickAndSettle(float length, double seconds, float degrees = 0) {
        const int before = Manager()->index_currentPlayer;
        const size_t rows = Ranking()->mList_RankItem.size();
        Play({FlickEvent(length, seconds, degrees)});
        ASSERT_TRUE(RunUntil([&] { return Ranking()->mList_RankItem.size() > rows; }, 40))
            << "player " << before + 1 << "'s turn was never scored";
    }
    /// Presses a move button `times` times (on the screen, as a person does) and lets the camera, which
    /// trails the stone, settle before the next flick is aimed.
    void Move(bool right, int times) {
        for (int i = 0; i < times; ++i) TapUi(right ? "btn_MoveRight" : "btn_MoveLeft");
        Seconds(0.5f);
    }
    /// Runs until the next player aims (or the match is over).
    bool RunUntilNextAim(float maxSeconds = 10) {
        const bool ok =
            RunUntil([&] { return Phase() == LinePhase::Aiming || Phase() == LinePhase::Over; }, maxSeconds);
        Seconds(0.2f);
        return ok;
    }
    /// The localized fallen mark.
    static std::string FallenMark() {
        auto* loc = Container::Localization::LocalizationManager::Instance();
        return loc ? loc->GetText(std::string(Line::Texts::Fallen)) : std::string();
    }
    /// The ranking's rows as text: "rank name score".
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const auto& h : Ranking()->mList_RankItem)
            if (const Line::UIRankItem* r = h.Get())
                out.push_back(r->txt_rank->text + " " + r->txt_name->text + " " + r->txt_score->text);
        return out;
    }
};

}  // namespace line
