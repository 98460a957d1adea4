#pragma once
// A pager on a 720 x 1280 canvas, as the lobby lays one out: the view across the screen's width and
// 600 units tall, pages of 520 x 580 with 24 between them (a page step of 544), page dots from a
// template toggle, touches pushed into the input queue one frame at a time (1/64 s frames), on the
// runtime fixture (support/runtime_test.h).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/game.h"
#include "game/ui/pager_page_control.h"
#include "game/ui/pager_view_controller.h"
#include "support/runtime_test.h"

namespace pagertest {

using Container::UI::UIPageControl;
using Container::UI::UIPagingViewController;

inline constexpr float kDt = sftest::kFrameDt;
inline constexpr float kStep = 544;   // cell width 520 + spacing 24
inline constexpr float kViewY = 780;  // screen y of the view's middle (its top is 200 below the screen top)

class PagerTest : public sftest::RuntimeTest {
  protected:
    PagerTest() : RuntimeTest("pager_") {}

    void SetUp() override {
        RuntimeTest::SetUp();
        game::RegisterGameTypes();
    }

    /// The page dots: a template toggle in a row with a toggle group.
    UIPageControl* MakeDots() {
        eng::GameObject* row = eng::Ui::CreateElement("Dots", canvas, eng::Ui::Top(20, 820));
        auto* group = row->AddComponent<eng::ToggleGroup>();
        eng::UiImage* dot = eng::Ui::CreateImage("Dot", row, eng::Ui::Centered({20, 20}), {1, 1, 1, 0.3f});
        auto* t = dot->gameObject()->AddComponent<eng::Toggle>();
        eng::UiImage* on = eng::Ui::CreateImage("On", dot->gameObject(), eng::Ui::Stretch(), {1, 0.5f, 0, 1});
        t->graphic = eng::Handle<eng::Graphic>(on);
        t->SetGroup(group);
        dot->transform().localScale = {0.8f, 0.8f, 1};
        auto* control =
            eng::GameObject::Create("PageControl", &canvas->transform())->AddComponent<UIPageControl>();
        control->toggle_Base = eng::Handle<eng::Toggle>(t);
        return control;
    }

    /// A pager with `pages` pages (and the dots unless told otherwise), built as scene data is (the
    /// components wake with their fields set) and laid out.
    UIPagingViewController* MakePager(int pages, bool withDots = true) {
        UIPagingViewController* pager = nullptr;
        eng::SceneManager::Register("PagerScene", [&, pages, withDots](eng::Scene&) {
            canvas = eng::Ui::CreateCanvas("Canvas");
            dots = withDots ? MakeDots() : nullptr;
            root = eng::Ui::CreateElement("Pager", canvas, eng::Ui::Top(600, 200));
            scroll = root->AddComponent<eng::ScrollView>();
            scroll->horizontal = true;
            scroll->vertical = false;
            eng::UiImage* viewport = eng::Ui::CreateImage("Viewport", root, eng::Ui::Stretch(), {1, 1, 1, 0});
            viewport->gameObject()->AddComponent<eng::RectMask>();
            content = eng::Ui::CreateElement("Content", viewport->gameObject(),
                                             {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
            grid = content->AddComponent<eng::GridLayoutGroup>();
            grid->cellSize = {520, 580};
            grid->spacing = {24, 0};
            grid->constraint = eng::GridConstraint::FixedRowCount;
            grid->constraintCount = 1;
            content->AddComponent<eng::ContentSizeFitter>()->horizontalFit = eng::FitMode::PreferredSize;
            scroll->viewport =
                eng::Handle<eng::RectTransform>(viewport->gameObject()->GetComponent<eng::RectTransform>());
            scroll->content = eng::Handle<eng::RectTransform>(content->GetComponent<eng::RectTransform>());
            for (int i = 0; i < pages; ++i)
                eng::Ui::CreateImage("Page" + std::to_string(i), content, eng::Ui::Centered({520, 580}),
                                     {0.9f, 0.8f, 0.6f, 1});
            pager = root->AddComponent<UIPagingViewController>();
            pager->gbj_ContentRoot = eng::Handle<eng::GameObject>(content);
            pager->pageControl = eng::Handle<UIPageControl>(dots);
        });
        eng::AsyncOp op = eng::SceneManager::LoadSceneAsync("PagerScene");
        engine->RunUntil([&] { return op->isDone(); }, 1, kDt);
        EXPECT_TRUE(op->succeeded());
        pager->AddListener([this](int page) { heard.push_back(page); });
        Frames(2);
        return pager;
    }

    float ContentX() const { return content->GetComponent<eng::RectTransform>()->anchoredPosition.x; }

    void Touch(eng::TouchPhase phase, float x) {
        eng::InputSystem::Find()->queue().Push(eng::InputEvent::TouchAt(0, phase, {x, kViewY}));
        Frames(1);
    }
    /// A drag that moves the content by `contentDx`: down at `fromX`, 10 px to start the drag (the
    /// view follows from there), `steps` moves, then the finger lifts after moving `liftDx` more in
    /// its last frame (0: a slow release).
    void Drag(float fromX, float contentDx, int steps = 10, float liftDx = 0) {
        const float start = fromX + (contentDx < 0 ? -10.0f : 10.0f);
        Touch(eng::TouchPhase::Began, fromX);
        Touch(eng::TouchPhase::Moved, start);
        for (int i = 1; i <= steps; ++i) Touch(eng::TouchPhase::Moved, start + contentDx * i / steps);
        Touch(eng::TouchPhase::Ended, start + contentDx + liftDx);
    }

    eng::GameObject* canvas = nullptr;
    eng::GameObject* root = nullptr;
    eng::GameObject* content = nullptr;
    eng::ScrollView* scroll = nullptr;
    eng::GridLayoutGroup* grid = nullptr;
    UIPageControl* dots = nullptr;
    std::vector<int> heard;
};

}  // namespace pagertest
