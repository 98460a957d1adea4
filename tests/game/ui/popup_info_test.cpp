// The popup description and its builder: defaults, chained setters, and a built record that no later
// change of the builder reaches.
#include "game/ui/popup_info.h"

#include <gtest/gtest.h>

namespace {

using namespace Container::Popup;

// Builds popup descriptions with no engine or scene and reads them back through their getters. The
// cases cover an untouched builder, a builder that is changed and built again after its first
// record, and the names and numbers of the button and animation kinds. An untouched builder leaves
// the button list absent, which is a different value from a list that is present but empty.
TEST(PopupInfoTest, ABuilderLeftAloneDescribesAnEmptyStillPopup) {
    const PopupInfo info = PopupInfo::Builder().Build();
    EXPECT_EQ(info.Title(), "");
    EXPECT_EQ(info.Content(), "");
    EXPECT_FALSE(info.PauseScene());
    EXPECT_EQ(info.Animation(), PopupAnimationType::None);
    EXPECT_FALSE(info.Buttons().has_value());
    EXPECT_FALSE(static_cast<bool>(info.Listener()));
}

TEST(PopupInfoTest, SettersChainAndTheRecordKeepsWhatWasBuilt) {
    int calls = 0;
    PopupButtonType heard = PopupButtonType::None;
    PopupInfo::Builder b;
    // Bound by reference so that the address check below can tell whether the chain returns the
    // builder itself or a copy of it.
    PopupInfo::Builder& same = b.SetTitle("게임 종료")
                                   .SetContent("플레이어1 승리!")
                                   .SetButtons({PopupButtonType::RePlay, PopupButtonType::GoHome})
                                   .SetListener([&](PopupButtonType t) { ++calls, heard = t; })
                                   .SetAnimation(PopupAnimationType::Scale)
                                   .SetPauseScene(true);
    EXPECT_EQ(&same, &b);
    // Build does not use the builder up: the same builder is changed and built a second time
    // below.
    const PopupInfo info = b.Build();

    // The builder goes on; the record does not follow.
    b.SetTitle("other").SetButtons(std::nullopt).SetListener(nullptr).SetPauseScene(false);
    const PopupInfo later = b.Build();

    EXPECT_EQ(info.Title(), "게임 종료");
    EXPECT_EQ(info.Content(), "플레이어1 승리!");
    // An assert, because the next check dereferences the optional.
    ASSERT_TRUE(info.Buttons().has_value());
    EXPECT_EQ(*info.Buttons(), (std::vector{PopupButtonType::RePlay, PopupButtonType::GoHome}));
    EXPECT_EQ(info.Animation(), PopupAnimationType::Scale);
    EXPECT_TRUE(info.PauseScene());
    ASSERT_TRUE(static_cast<bool>(info.Listener()));
    // Calling the stored listener shows that it still reaches the captured locals after the
    // builder's own listener was set to null.
    info.Listener()(PopupButtonType::GoHome);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heard, PopupButtonType::GoHome);

    EXPECT_EQ(later.Title(), "other");
    EXPECT_FALSE(later.Buttons().has_value());
    EXPECT_FALSE(static_cast<bool>(later.Listener()));
    EXPECT_FALSE(later.PauseScene());
    // The content was not set again, so the second record still has it: each setter changes its
    // own field and leaves the others alone.
    EXPECT_EQ(later.Content(), "플레이어1 승리!");
}

// The tables list the kinds in numeric order, and a running counter checks each number. None is 0,
// Yes is 1 and so on up to Reward at 10, so a kind inserted in the middle shifts every later one
// and fails here.
TEST(PopupInfoTest, KindsHaveTheirNamesAndNumbers) {
    const std::pair<PopupButtonType, const char*> buttons[] = {
        {PopupButtonType::None, "None"},     {PopupButtonType::Yes, "Yes"},
        {PopupButtonType::No, "No"},         {PopupButtonType::Confirm, "Confirm"},
        {PopupButtonType::Close, "Close"},   {PopupButtonType::RePlay, "RePlay"},
        {PopupButtonType::GoHome, "GoHome"}, {PopupButtonType::FinishGame, "FinishGame"},
        {PopupButtonType::Start, "Start"},   {PopupButtonType::Next, "Next"},
        {PopupButtonType::Reward, "Reward"},
    };
    int value = 0;
    for (const auto& [type, name] : buttons) {
        EXPECT_EQ(static_cast<int>(type), value++) << name;
        EXPECT_EQ(ToString(type), name);
    }
    // A number outside the enumeration is turned into its decimal text, so a bad value can still
    // be read in a log.
    EXPECT_EQ(ToString(static_cast<PopupButtonType>(42)), "42");

    const std::pair<PopupAnimationType, const char*> animations[] = {
        {PopupAnimationType::None, "None"},
        {PopupAnimationType::Alpha, "Alpha"},
        {PopupAnimationType::Scale, "Scale"},
        {PopupAnimationType::LeftToRight, "LeftToRight"},
        {PopupAnimationType::TopToBottom, "TopToBottom"},
    };
    // The animation kinds count from 0 again, up to TopToBottom at 4.
    value = 0;
    for (const auto& [type, name] : animations) {
        EXPECT_EQ(static_cast<int>(type), value++) << name;
        EXPECT_EQ(ToString(type), name);
    }
}

}  // namespace
