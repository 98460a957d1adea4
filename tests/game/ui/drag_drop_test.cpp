// Drag and drop: an item released near a distance zone or over an overlap zone glides in, a refused one
// glides home and reports the fail zone; replaceable zones swap their item, locked ones keep it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/game.h"
#include "game/ui/ui_drag_behaviour.h"
#include "game/ui/ui_dropzone.h"
#include "support/runtime_test.h"

namespace {

using Container::UI::DropCheckType;
using Container::UI::DropZoneType;
using Container::UI::UIDragBehaviour;
using Container::UI::UIDropzone;

// Item() and Zone() wire their callbacks to `log`, so one list shows what happened and in which
// order, for items and zones alike. The looped tests restart the runtime before each case and
// build a new zone and item. They rely on the log being empty again, since a refused case that
// follows an accepted one expects no success entry.
class DragDropTest : public sftest::RuntimeTest {
  protected:
    DragDropTest() : RuntimeTest("dragdrop_") {}

    void SetUp() override {
        RuntimeTest::SetUp();
        game::RegisterGameTypes();
        log.clear();
        canvas = eng::Ui::CreateCanvas("Canvas");
        // Items and zones share one parent (the board), whose centre is the screen's (360, 640).
        board = eng::Ui::CreateElement("Board", canvas, eng::Ui::Stretch());
    }

    /// A 100 x 100 item at `at` (offset from the board's centre) with its outcome recorded.
    UIDragBehaviour* Item(const std::string& name, eng::Vec2 at) {
        // The anchors sit in the board's centre, so `at` becomes the item's anchored position. It
        // is also the home a refused drag returns to and the point where the tests put the finger
        // down.
        eng::UiImage* img =
            eng::Ui::CreateImage(name, board, eng::Ui::Centered({100, 100}, at), {1, 0.5f, 0, 1});
        auto* item = img->gameObject()->AddComponent<UIDragBehaviour>();
        // `name` is captured by value because the callback runs long after the caller's string may
        // be gone.
        item->obj_beginDrag.push_back([this, name] { log.push_back(name + " begin"); });
        item->obj_success.push_back([this, name](UIDropzone* z) {
            log.push_back(name + " success " + (z ? z->gameObject()->name : "-"));
        });
        // A null zone is logged as "-", so "Item fail -" means refused over no fail zone, while
        // "Item fail Bin" names the one it was released over.
        item->obj_fail.push_back([this, name](UIDropzone* z) {
            log.push_back(name + " fail " + (z ? z->gameObject()->name : "-"));
        });
        return item;
    }
    /// A 140 x 140 zone at `at`.
    UIDropzone* Zone(const std::string& name, eng::Vec2 at, DropCheckType check,
                     DropZoneType type = DropZoneType::Replaceable) {
        // `fCheckDistance` keeps its default here; a test that depends on a certain limit sets it
        // afterwards.
        eng::UiImage* img =
            eng::Ui::CreateImage(name, board, eng::Ui::Centered({140, 140}, at), {0.3f, 0.3f, 0.3f, 1});
        auto* zone = img->gameObject()->AddComponent<UIDropzone>();
        zone->obj_checkType = check;
        zone->obj_DropZoneType = type;
        // This entry comes from the zone's own listener, apart from the item's success entry, so
        // replacing the item's actions leaves it in place.
        zone->AddDropListener([this, name] { log.push_back(name + " dropped"); });
        return zone;
    }

    // Touch events need screen positions: the offset {0, 100} becomes (360, 740).
    static eng::Vec2 Screen(eng::Vec2 boardOffset) { return eng::Vec2(360, 640) + boardOffset; }
    // Measured from the board's centre, so the result compares directly with the offsets given to
    // Item(), Zone() and DragTo().
    static eng::Vec2 Anchored(const UIDragBehaviour& item) { return item.rTfm_this->anchoredPosition; }
    static eng::Vec2 Anchored(const UIDropzone& zone) { return zone.rTfm_this->anchoredPosition; }

    /// A finger presses at `from` (board offsets), drags in steps and lifts at `to`.
    void DragTo(eng::Vec2 from, eng::Vec2 to, int steps = 8) {
        // Each event gets a frame of its own, so a drag takes steps + 2 frames, ten by default.
        // The last move already lands on `to`, so the finger lifts without moving. On return the
        // release has been handled, but a glide has only just begun; callers let time pass before
        // checking where the item rests.
        auto& queue = eng::InputSystem::Find()->queue();
        queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Began, Screen(from)));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the share fractional; an integer i / steps would stay 0 until the
            // last step. From {-200, -300} to {0, 100} the first of eight moves goes to {-175,
            // -250}.
            queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Moved,
                                                Screen(from + (to - from) * (float(i) / steps))));
            Frames(1);
        }
        queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Ended, Screen(to)));
        Frames(1);
    }

    bool Logged(const std::string& entry) const {
        // Whole entries are compared, so the item's name, the outcome and the zone's name must all
        // match.
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    eng::GameObject* canvas = nullptr;
    eng::GameObject* board = nullptr;
    std::vector<std::string> log;
};

// The limit itself is refused: {10, 0} is exactly one unit and fails limit 1, and {30, -40} is 50
// px, five units, and fails limit 5. The diagonal {6.4, 6.3} is about 8.98 px long, just under one
// unit, so the distance is measured in a straight line and not per axis.
TEST_F(DragDropTest, ADistanceZoneTakesAnItemReleasedCloserThanItsLimit) {
    // One unit of the limit is ten canvas units; the screen is the canvas's size, so one unit is 10 px.
    struct Case {
        const char* name;
        eng::Vec2 release;  // from the zone's centre
        float limit;
        bool accepted;
    };
    const Case cases[] = {{"half a unit off, limit 1", {5, 0}, 1, true},
                          {"a whole unit off, limit 1", {10, 0}, 1, false},
                          {"diagonal 0.9 units", {6.4f, 6.3f}, 1, true},
                          {"4.9 units, limit 5", {0, -49}, 5, true},
                          {"5 units, limit 5", {30, -40}, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        UIDropzone* zone = Zone("Zone", {0, 100}, DropCheckType::Distance);
        zone->fCheckDistance = c.limit;
        UIDragBehaviour* item = Item("Item", {-200, -300});
        // The item is offered only to the zones in its own list; without this line the zone would
        // not take it.
        item->AddSuccessDropZone(zone);
        Frames(2);
        DragTo({-200, -300}, eng::Vec2(0, 100) + c.release);
        if (c.accepted) {
            EXPECT_FALSE(item->DragPossible()) << "gliding in: not to be grabbed";
            // The two waits bracket the end of the glide: the zone is still empty after 0.1 s and
            // filled after about 0.225 s.
            Seconds(0.1f);
            EXPECT_FALSE(zone->IsFill()) << "the zone takes it when the glide ends";
            Seconds(0.125f);
            EXPECT_NEAR(Anchored(*item).x, 0, 0.01f);
            EXPECT_NEAR(Anchored(*item).y, 100, 0.01f);
            EXPECT_TRUE(zone->IsFill());
            // Zone and item point at each other once the glide is over, so both sides of the link
            // are checked.
            EXPECT_EQ(zone->FillRect(), item->rTfm_this.Get());
            EXPECT_EQ(zone->DragBehaviour(), item);
            EXPECT_EQ(item->obj_curDropZone.Get(), zone);
            EXPECT_TRUE(item->DragPossible());
            EXPECT_TRUE(Logged("Item success Zone"));
            EXPECT_TRUE(Logged("Zone dropped"));
        } else {
            // Checked before any more time passes: a refusal is reported on release, not when the
            // item gets home.
            EXPECT_TRUE(Logged("Item fail -"));
            // The way home takes longer than the way in: still more than 10 units off at 0.2 s,
            // back at about 0.425 s.
            Seconds(0.2f);
            EXPECT_GT(glm::length(Anchored(*item) - eng::Vec2(-200, -300)), 10) << "still gliding at 0.2 s";
            Seconds(0.225f);
            EXPECT_NEAR(Anchored(*item).x, -200, 0.01f);
            EXPECT_NEAR(Anchored(*item).y, -300, 0.01f);
            EXPECT_FALSE(zone->IsFill());
            EXPECT_TRUE(item->DragPossible());
            EXPECT_FALSE(Logged("Item success Zone"));
        }
        EXPECT_TRUE(Logged("Item begin"));
    }
}

// With the zone at 0, an item at 139 spans 139 to 239 against the zone's 0 to 140 and overlaps by
// one unit; at 140 the boxes only touch, which is refused. On the other side -99 reaches to 1 and
// is taken, while -100 ends at 0 and is refused. The limits differ per side because the boxes are
// compared from their corners and have different sizes.
TEST_F(DragDropTest, AnOverlapZoneTakesItemsWhoseBoxesOverlapStrictly) {
    // Each box has its corner at its local position and its own size: the 100-unit item overlaps the
    // 140-unit zone for item x - zone x strictly between -100 and 140 (and the same for y).
    struct Case {
        eng::Vec2 offset;  // item centre minus zone centre on release
        bool accepted;
    };
    const Case cases[] = {{{139, 0}, true},   {{140, 0}, false}, {{-99, 0}, true},
                          {{-100, 0}, false}, {{0, 139}, true},  {{0, -100}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        Restart();
        UIDropzone* zone = Zone("Zone", {0, 0}, DropCheckType::Overlap);
        UIDragBehaviour* item = Item("Item", {0, -400});
        item->AddSuccessDropZone(zone);
        Frames(2);
        DragTo({0, -400}, c.offset);
        // Long enough for either glide, so accepted and refused cases can share the checks below.
        Seconds(0.5f);
        EXPECT_EQ(zone->IsFill(), c.accepted);
        EXPECT_EQ(Logged("Item success Zone"), c.accepted);
        EXPECT_EQ(Logged("Item fail -"), !c.accepted);
    }
}

TEST_F(DragDropTest, ARefusedItemReportsTheFailZoneItWasReleasedOver) {
    UIDropzone* target = Zone("Target", {-200, 200}, DropCheckType::Distance);
    UIDropzone* bin = Zone("Bin", {200, 200}, DropCheckType::Overlap);
    UIDragBehaviour* item = Item("Item", {0, -300});
    item->AddSuccessDropZone(target);
    // The bin is only in the fail list and not in the success list, so even a release right on its
    // centre must not fill it.
    item->arr_failZones.push_back(eng::Handle<UIDropzone>(bin));
    Frames(2);
    // The release point is the bin's centre and 400 px, or 40 units, away from the target.
    DragTo({0, -300}, {200, 200});
    EXPECT_TRUE(Logged("Item fail Bin"));
    Seconds(0.5f);
    EXPECT_FALSE(bin->IsFill()) << "a fail zone is only reported";
    EXPECT_NEAR(Anchored(*item).y, -300, 0.01f);
}

TEST_F(DragDropTest, AReplaceableZoneSendsItsItemHomeForTheNextOne) {
    UIDropzone* zone = Zone("Zone", {0, 100}, DropCheckType::Distance);
    UIDragBehaviour* a = Item("A", {-150, -300});
    UIDragBehaviour* b = Item("B", {150, -300});
    a->AddSuccessDropZone(zone);
    b->AddSuccessDropZone(zone);
    Frames(2);
    DragTo({-150, -300}, {0, 100});
    Seconds(0.3f);
    // An assert, since the swap below means nothing unless the first item is in the zone.
    ASSERT_EQ(zone->DragBehaviour(), a);

    // Two pixels off the centre is 0.2 units, near enough for the distance check though A already
    // rests there.
    DragTo({150, -300}, {2, 100});
    Seconds(0.5f);
    EXPECT_EQ(zone->DragBehaviour(), b);
    EXPECT_EQ(b->obj_curDropZone.Get(), zone);
    // The replaced item must also forget the zone, or both items would claim it.
    EXPECT_FALSE(a->obj_curDropZone.IsValid());
    EXPECT_NEAR(Anchored(*a).x, -150, 0.01f) << "the old item went home";
    EXPECT_NEAR(Anchored(*a).y, -300, 0.01f);
    EXPECT_TRUE(a->DragPossible());

    // Picking the item up out of its zone empties the zone; dropped elsewhere, it goes home.
    DragTo({0, 100}, {0, -500});
    // Checked before the glide home ends: the zone is emptied by the drag itself.
    EXPECT_FALSE(zone->IsFill());
    Seconds(0.5f);
    // Home is still the place B was created at, not the zone it was last taken from.
    EXPECT_NEAR(Anchored(*b).x, 150, 0.01f);
}

TEST_F(DragDropTest, ANotReplaceableZoneLocksItsItemAndRefusesMore) {
    UIDropzone* zone = Zone("Zone", {0, 100}, DropCheckType::Overlap, DropZoneType::NotReplaceable);
    UIDragBehaviour* a = Item("A", {-150, -300});
    UIDragBehaviour* b = Item("B", {150, -300});
    a->AddSuccessDropZone(zone);
    b->AddSuccessDropZone(zone);
    Frames(2);
    DragTo({-150, -300}, {0, 100});
    Seconds(0.3f);
    ASSERT_EQ(zone->DragBehaviour(), a);
    EXPECT_FALSE(a->DragPossible()) << "locked: it no longer takes the pointer";

    // Ten units off on both axes is well within the overlap, so the refusal comes from the
    // occupied zone and not from the position.
    DragTo({150, -300}, {10, 110});
    EXPECT_TRUE(Logged("B fail -"));
    Seconds(0.5f);
    EXPECT_EQ(zone->DragBehaviour(), a);
    EXPECT_NEAR(Anchored(*b).x, 150, 0.01f);

    // Trying to pull the locked item out: the press goes through it, nothing moves.
    log.clear();
    // The log was emptied first, so an empty log afterwards proves that not even "A begin" was
    // reported.
    DragTo({0, 100}, {0, -500});
    Seconds(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(Anchored(*a).x, 0, 0.01f);
    EXPECT_NEAR(Anchored(*a).y, 100, 0.01f);
    EXPECT_EQ(zone->DragBehaviour(), a);
}

TEST_F(DragDropTest, SetListenerLeavesOnlyTheGivenActions) {
    UIDropzone* zone = Zone("Zone", {0, 100}, DropCheckType::Distance);
    UIDragBehaviour* item = Item("Item", {0, -300});
    item->AddSuccessDropZone(zone);
    EXPECT_EQ(item->GetSuccessDropZone(0), zone);
    // An index outside the list, past the end or negative, gives null.
    EXPECT_EQ(item->GetSuccessDropZone(1), nullptr);
    EXPECT_EQ(item->GetSuccessDropZone(-1), nullptr);
    std::vector<std::string> heard;
    item->SetListener([&] { heard.push_back("begin"); },
                      [&](UIDropzone* z) { heard.push_back(z->gameObject()->name); },
                      [&](UIDropzone*) { heard.push_back("fail"); });
    Frames(2);
    // The first release is 200 px, or 20 units, from the zone and is refused. The wait after it
    // lets the item get home, where the second drag picks it up again.
    DragTo({0, -300}, {0, 300});
    Seconds(0.5f);
    DragTo({0, -300}, {0, 100});
    Seconds(0.5f);
    // Each drag reports its begin and then one outcome, in that order.
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "fail", "begin", "Zone"}));
    EXPECT_EQ(log, (std::vector<std::string>{"Zone dropped"})) << "the item's scene actions were replaced";
}

TEST_F(DragDropTest, ADraggedItemDrawsOnTopAndComesHomeAtOnceWithoutMotion) {
    UIDragBehaviour* item = Item("Item", {0, -300});
    Zone("Zone", {0, 100}, DropCheckType::Distance);  // made after the item: drawn over it at rest
    Frames(2);
    auto& queue = eng::InputSystem::Find()->queue();
    // The events are pushed by hand because DragTo() would lift the finger, and the checks need
    // the item in mid-drag.
    queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Began, Screen({0, -300})));
    Frames(1);
    queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Moved, Screen({0, -200})));
    Frames(1);
    // Later siblings are drawn on top, so the dragged item must have become the board's last
    // child, after the zone.
    EXPECT_EQ(item->transform().GetSiblingIndex(), board->transform().childCount() - 1);
    EXPECT_NEAR(item->transform().position().y, 640 - 200, 0.01f) << "the item follows the finger";
    // Called with the finger still down: `false` puts the item home at once, so its position is
    // checked without running a frame.
    item->MoveToOrinPosition(false);
    EXPECT_EQ(Anchored(*item), eng::Vec2(0, -300));
    EXPECT_TRUE(item->DragPossible());
    queue.Push(eng::InputEvent::TouchAt(0, eng::TouchPhase::Ended, Screen({0, -200})));
    Frames(1);
}

}  // namespace
