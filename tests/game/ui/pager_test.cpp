// The pager: where it snaps when the finger lifts, the flick rule, what it reports, how it opens on a
// page, how it keeps the page centred, and the page dots.
#include <cmath>

#include "pager_fixture.h"

namespace pagertest {
namespace {

TEST_F(PagerTest, ASlowDragSnapsToTheNearestPage) {
    struct Case {
        float share;  // of the way to the next page, where the content is when the finger lifts
        int page;
    } cases[] = {{0.4f, 0}, {0.6f, 1}, {1.4f, 1}, {1.6f, 2}, {-0.3f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        TearDown();
        SetUp();
        heard.clear();
        UIPagingViewController* pager = MakePager(4);
        Drag(620, -kStep * c.share, 12);
        EXPECT_EQ(pager->pageIndex, c.page);
        EXPECT_EQ(pager->prevPageIndex, c.page);
        EXPECT_TRUE(pager->isAnimating);
        Seconds(0.4f);
        EXPECT_FALSE(pager->isAnimating);
        EXPECT_FLOAT_EQ(ContentX(), -kStep * c.page);
        EXPECT_EQ(heard, std::vector<int>{c.page});
        EXPECT_EQ(dots->currentPage(), c.page);
    }
}

TEST_F(PagerTest, AQuickFlickNearTheRestingPageTurnsOnePage) {
    struct Case {
        float liftDx;  // pointer movement in the frame the finger lifts
        int page;
    } cases[] = {{-4.0f, 1}, {-3.9f, 0}, {-12.0f, 1}, {3.9f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.liftDx);
        TearDown();
        SetUp();
        heard.clear();
        UIPagingViewController* pager = MakePager(4);
        Drag(620, -30, 3, c.liftDx);
        EXPECT_EQ(pager->pageIndex, c.page);
        Seconds(0.4f);
        EXPECT_FLOAT_EQ(ContentX(), -kStep * c.page);
        EXPECT_EQ(heard, std::vector<int>{c.page});
    }
}

TEST_F(PagerTest, AFlickPastEitherEndStaysAndIsStillReported) {
    UIPagingViewController* pager = MakePager(3);
    // To the right on page 0.
    Drag(300, 20, 2, 8);
    EXPECT_EQ(pager->pageIndex, 0);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(ContentX(), 0);
    // Two slow drags to the last page, then a flick to the left there.
    Drag(620, -kStep, 12);
    Seconds(0.4f);
    Drag(620, -kStep, 12);
    Seconds(0.4f);
    ASSERT_EQ(pager->prevPageIndex, 2);
    Drag(620, -20, 2, -10);
    EXPECT_EQ(pager->pageIndex, 2);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(ContentX(), -kStep * 2);
    // Every release is reported, a page that did not change too.
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 2}));
}

TEST_F(PagerTest, OpeningOnAPageShowsItAtOnceWithoutMovingTheRestingPage) {
    UIPagingViewController* pager = MakePager(4);
    pager->OnInitialize(2);
    Frames(1);
    EXPECT_FLOAT_EQ(ContentX(), -kStep * 2);
    EXPECT_FALSE(pager->isAnimating);
    EXPECT_EQ(pager->prevPageIndex, 0);
    EXPECT_EQ(pager->pageIndex, 0);
    EXPECT_TRUE(heard.empty());
    // The first drag ending near page 2 does not turn the page, however quick its last frame: the
    // resting page on record is still 0.
    Drag(400, -20, 2, -15);
    EXPECT_EQ(pager->pageIndex, 2);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(ContentX(), -kStep * 2);
}

TEST_F(PagerTest, TheSnapFollowsTheTwoKeyCurve) {
    UIPagingViewController* pager = MakePager(4);
    Drag(620, -kStep * 0.7f, 12);
    ASSERT_TRUE(pager->isAnimating);
    const auto& curve = pager->animationCurve;
    EXPECT_FLOAT_EQ(curve.second.time - curve.first.time, 0.3f);
    const eng::Vec2 from = pager->initialPosition;
    const eng::Vec2 to = pager->destPosition;
    EXPECT_FLOAT_EQ(to.x, -kStep);
    // With the default tangents and 0.3 s the progress is -1.4u^3 + 2.1u^2 + 0.3u.
    for (float u : {0.25f, 0.5f, 0.75f}) {
        const float t = curve.first.time + 0.3f * u;
        EXPECT_NEAR(curve.Evaluate(t), -1.4f * u * u * u + 2.1f * u * u + 0.3f * u, 1e-5f) << u;
    }
    // Ten frames in, the content is where the curve says.
    Frames(10);
    const float t = eng::Time::time();
    EXPECT_NEAR(ContentX(), from.x + (to.x - from.x) * curve.Evaluate(t), 0.01f);
    EXPECT_FLOAT_EQ(curve.Evaluate(curve.first.time - 1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(curve.second.time + 1), 1);
}

TEST_F(PagerTest, MovePageAnimatesWithoutTellingAnyone) {
    UIPagingViewController* pager = MakePager(4);
    pager->movePage(3, 0.5f);
    EXPECT_FLOAT_EQ(pager->animationCurve.first.outTangent, 1);
    EXPECT_FLOAT_EQ(pager->animationCurve.second.inTangent, 0);
    Seconds(0.25f);
    EXPECT_LT(ContentX(), 0);
    EXPECT_GT(ContentX(), -kStep * 3);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ContentX(), -kStep * 3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(pager->pageIndex, 0);
    EXPECT_EQ(pager->prevPageIndex, 0);
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(PagerTest, ADragStopsARunningSnapWhereItIs) {
    UIPagingViewController* pager = MakePager(4);
    pager->movePage(3, 1.0f);
    Seconds(0.3f);
    Touch(eng::TouchPhase::Began, 500);
    Touch(eng::TouchPhase::Moved, 490);  // the drag begins
    EXPECT_FALSE(pager->isAnimating);
    const float partWay = ContentX();
    ASSERT_LT(partWay, 0);
    ASSERT_GT(partWay, -kStep * 3);
    Frames(30);
    EXPECT_FLOAT_EQ(ContentX(), partWay);
    Touch(eng::TouchPhase::Ended, 490);
}

TEST_F(PagerTest, ThePaddingKeepsThePageInTheMiddleOfTheView) {
    UIPagingViewController* pager = MakePager(4);
    EXPECT_FLOAT_EQ(grid->padding.left, 100);  // (720 - 520) / 2
    EXPECT_FLOAT_EQ(grid->padding.right, 100);
    EXPECT_FLOAT_EQ(grid->padding.top, 10);  // (600 - 580) / 2
    // Halves go to the even neighbour.
    struct Case {
        float width, height, left, top;
    } cases[] = {{721, 601, 100, 10}, {723, 603, 102, 12}, {620, 600, 50, 10}, {900, 700, 190, 60}};
    auto* rt = root->GetComponent<eng::RectTransform>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        rt->sizeDelta = {c.width - 720, c.height};
        Frames(2);
        EXPECT_FLOAT_EQ(pager->currentViewRect.width(), c.width);
        EXPECT_FLOAT_EQ(grid->padding.left, c.left);
        EXPECT_FLOAT_EQ(grid->padding.right, c.left);
        EXPECT_FLOAT_EQ(grid->padding.top, c.top);
        EXPECT_FLOAT_EQ(grid->padding.bottom, c.top);
    }
    // The page in the middle is still the page the content rests on.
    pager->OnInitialize(1);
    Frames(2);
    const auto page =
        content->transform().GetChild(1)->gameObject().GetComponent<eng::RectTransform>()->screenRect();
    const auto view = rt->screenRect();
    EXPECT_NEAR(page.center().x, view.center().x, 0.5f);
}

TEST_F(PagerTest, ViewsWithoutPagesOrWithOnePageAreGuarded) {
    UIPagingViewController* empty = MakePager(0);
    EXPECT_EQ(dots->pageCount(), 0);
    Drag(620, -200, 8, -10);
    EXPECT_EQ(empty->pageIndex, 0);
    EXPECT_EQ(empty->prevPageIndex, 0);
    EXPECT_FALSE(empty->isAnimating);
    EXPECT_TRUE(heard.empty());

    TearDown();
    SetUp();
    UIPagingViewController* one = MakePager(1);
    EXPECT_EQ(dots->pageCount(), 1);
    Drag(620, -40, 3, -20);
    EXPECT_EQ(one->pageIndex, 0);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(ContentX(), 0);
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_EQ(dots->currentPage(), 0);
}

TEST_F(PagerTest, TheListenerCanBeReplacedAndRemoved) {
    UIPagingViewController* pager = MakePager(3);
    std::vector<int> other;
    pager->AddListener([&](int p) { other.push_back(p); });
    Drag(620, -kStep * 0.8f, 10);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(other, std::vector<int>{1});
    pager->RemoveListener();
    Seconds(0.4f);
    Drag(620, -kStep * 0.8f, 10);
    EXPECT_EQ(other, std::vector<int>{1});
    EXPECT_EQ(pager->pageIndex, 2);
}

TEST_F(PagerTest, ThePageControlMakesOneToggleAPageFromItsTemplate) {
    MakePager(2);
    eng::Toggle* base = dots->toggle_Base.Get();
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->gameObject()->activeSelf());
    dots->SetNumberOfPages(5);
    ASSERT_EQ(dots->pageCount(), 5);
    std::vector<eng::Handle<eng::Toggle>> made = dots->list_Toggles;
    for (auto& h : made) {
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->gameObject()->activeSelf());
        EXPECT_EQ(h->transform().parent(), base->transform().parent());
        EXPECT_FLOAT_EQ(h->transform().localScale.x, 0.8f);
    }
    dots->SetCurrentPage(3);
    Frames(1);
    EXPECT_EQ(dots->currentPage(), 3);
    int on = 0;
    for (auto& h : made) on += h->isOn;
    EXPECT_EQ(on, 1);

    // Fewer pages: the last ones go, from the end backwards; the first three stay the same toggles.
    dots->SetNumberOfPages(3);
    ASSERT_EQ(dots->pageCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dots->list_Toggles[i] == made[i]);
    EXPECT_FALSE(made[3].IsValid());
    EXPECT_FALSE(made[4].IsValid());
    // An index outside the list changes nothing.
    dots->SetCurrentPage(1);
    dots->SetCurrentPage(7);
    dots->SetCurrentPage(-1);
    Frames(1);
    EXPECT_EQ(dots->currentPage(), 1);
    // The same count again makes nothing new.
    dots->SetNumberOfPages(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dots->list_Toggles[i] == made[i]);
}

TEST_F(PagerTest, ThePagerCountsThePagesForTheDotsWhenItIsCreated) {
    MakePager(4);
    EXPECT_EQ(dots->pageCount(), 4);
    for (auto& h : dots->list_Toggles) EXPECT_TRUE(h->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace pagertest
