// The message ticker: every message once per round in random order, each in the device's language,
// rolled in, held and rolled out on time; empty texts without the localization service, an error and
// no ticking without messages, nothing left running once it is destroyed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/game.h"
#include "game/shell/tips_texts.h"
#include "game/ui/ui_message_scroller.h"
#include "support/game/service_test.h"

namespace {

using Container::UI::UIMessageScroller;

// Tests that need real texts start the localization before calling Make(), because the first
// message is already chosen in the frame Make() runs. Watch() then steps frame by frame and
// collects keys and label texts.
class MessageScrollerTest : public sftest::ServiceTest {
  protected:
    MessageScrollerTest() : ServiceTest("ticker_") {}

    // Serves as both the window's height and the distance the label starts below it, so at -44 the
    // label lies just outside the mask.
    static constexpr float kHeight = 44;

    void SetUp() override {
        ServiceTest::SetUp();
        game::RegisterGameTypes();
    }

    /// A ticker over the given keys (the label starts below its window), started.
    UIMessageScroller* Make(const std::vector<std::string_view>& keys, float scrollTime = 1,
                            float delayTime = 5) {
        eng::GameObject* canvas = eng::Ui::CreateCanvas("Canvas");
        eng::GameObject* window =
            eng::Ui::CreateElement("Window", canvas, eng::Ui::Bottom({600, kHeight}, 20));
        // Clips the label to the window, hiding it while it waits below or has rolled out at the
        // top.
        window->AddComponent<eng::RectMask>();
        label = eng::Ui::CreateLabel("Message", window, eng::Ui::Stretch(), {.fontSize = 24});
        Label()->anchoredPosition = {0, -kHeight};
        auto* t = window->AddComponent<UIMessageScroller>();
        // The fields are filled in before the first frame runs, so the ticker starts with its
        // label, times and messages in place.
        t->root = eng::Handle<eng::RectTransform>(window->GetComponent<eng::RectTransform>());
        t->txt_message_01 = eng::Handle<eng::Text>(label);
        t->scrollTime = scrollTime;
        t->delayTime = delayTime;
        for (auto k : keys) t->list_messageData.push_back({std::string(k)});
        Frames(1);
        return t;
    }
    eng::RectTransform* Label() const { return label->gameObject()->GetComponent<eng::RectTransform>(); }

    /// Runs until `n` messages have been shown; the keys in the order they came.
    std::vector<std::string> Watch(UIMessageScroller& t, int n) {
        // The message already on show counts as the first key, so `n` includes it.
        std::vector<std::string> keys{t.currentKey()};
        int seen = t.shownCount();
        while (static_cast<int>(keys.size()) < n) {
            Frames(1);
            // New messages are told by the counter and not by the key, so a message that follows
            // itself still counts. One look per frame is enough, as each message stays for many
            // frames.
            if (t.shownCount() != seen) {
                seen = t.shownCount();
                keys.push_back(t.currentKey());
                // Only messages after the first add their text here; a test that pairs texts with
                // keys must put the first one in itself.
                texts.push_back(label->text);
            }
        }
        return keys;
    }

    eng::Text* label = nullptr;
    std::vector<std::string> texts;
};

TEST_F(MessageScrollerTest, EveryMessageShowsOnceARoundEachInTheDevicesLanguage) {
    StartLocalization("English");
    const std::vector<std::string_view> keys(Container::Shell::Tips::kAll.begin(),
                                             Container::Shell::Tips::kAll.end());
    UIMessageScroller* t = Make(keys, 0.25f, 1);
    auto* loc = Container::Localization::LocalizationManager::Instance();
    // Adds the text of the message already on show, so that texts[i] belongs to shown[i] below.
    texts.insert(texts.begin(), label->text);
    const int n = static_cast<int>(keys.size());
    const std::vector<std::string> shown = Watch(*t, 3 * n);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Takes one round's slice of `n` keys; the set drops duplicates, so a size of `n` means
        // that none came twice.
        const std::set<std::string> once(shown.begin() + round * n, shown.begin() + (round + 1) * n);
        EXPECT_EQ(static_cast<int>(once.size()), n) << "each message once before any repeats";
    }
    EXPECT_NE(std::vector<std::string>(shown.begin(), shown.begin() + n),
              std::vector<std::string>(shown.begin() + n, shown.begin() + 2 * n))
        << "rounds are drawn at random";
    for (size_t i = 0; i < shown.size() && i < texts.size(); ++i) {
        EXPECT_EQ(texts[i], loc->GetText(shown[i]));
        // Guards against a lookup that merely hands the key back, which would pass the comparison
        // above.
        EXPECT_NE(texts[i], shown[i]) << "shown in English, not as its Korean key";
        EXPECT_FALSE(texts[i].empty());
    }
}

TEST_F(MessageScrollerTest, ThreeMessagesComeInRoundsOfThreeAndOneMessageRepeats) {
    StartLocalization("Korean");
    namespace Tips = Container::Shell::Tips;
    UIMessageScroller* t = Make({Tips::Baduk, Tips::Line, Tips::Stage}, 0.1f, 1);
    // Twelve messages make four full rounds, starting at 0, 3, 6 and 9.
    const std::vector<std::string> shown = Watch(*t, 12);
    for (size_t i = 0; i + 3 <= shown.size(); i += 3)
        EXPECT_EQ(std::set<std::string>(shown.begin() + i, shown.begin() + i + 3).size(), 3u)
            << "round at " << i;
    EXPECT_EQ(label->text, t->currentKey()) << "Korean shows the key itself";

    Restart();
    StartLocalization("Korean");
    UIMessageScroller* one = Make({Tips::Level}, 0.1f, 1);
    // With one message each round is that message again; Watch() still reaches four because the
    // counter goes up every time.
    for (const std::string& k : Watch(*one, 4)) EXPECT_EQ(k, std::string(Tips::Level));
}

TEST_F(MessageScrollerTest, AMessageRollsInStaysAndRollsOutOnTime) {
    StartLocalization("English");
    // Rolls of 0.5 s, held for 1 s: in at 0.5 s, out from 1.5 s to 2 s, then the next from below.
    UIMessageScroller* t = Make({Container::Shell::Tips::Strength, Container::Shell::Tips::Line}, 0.5f, 1);
    // Make() never sets the height; the ticker has taken it from its window.
    EXPECT_FLOAT_EQ(t->height, kHeight);
    EXPECT_EQ(t->shownCount(), 1);
    // The waits add up, on top of the frame run in Make(): 0.25 s is halfway in, 0.55 s in place,
    // 1.45 s still held, 1.75 s halfway out and 2.05 s just into the next message.
    Seconds(0.25f);
    EXPECT_LT(Label()->anchoredPosition.y, 0);
    EXPECT_GT(Label()->anchoredPosition.y, -kHeight);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Label()->anchoredPosition.y, 0) << "in the window";
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(Label()->anchoredPosition.y, 0) << "held";
    EXPECT_EQ(t->shownCount(), 1);
    Seconds(0.3f);
    EXPECT_GT(Label()->anchoredPosition.y, 0) << "rolling out at the top";
    Seconds(0.3f);
    // The label has jumped from above the window to below it, so the next message enters from the
    // same side as the first.
    EXPECT_EQ(t->shownCount(), 2) << "the next one came";
    EXPECT_LT(Label()->anchoredPosition.y, 0) << "it rolls in from below";
}

TEST_F(MessageScrollerTest, WithoutLocalizationTheLabelIsEmptyButKeepsScrolling) {
    UIMessageScroller* t = Make({Container::Shell::Tips::Strength, Container::Shell::Tips::Line}, 0.1f, 1);
    // Returns only once five messages have come, so the ticker must keep going with nothing to
    // show.
    Watch(*t, 5);
    EXPECT_TRUE(label->text.empty());
    EXPECT_GE(t->shownCount(), 5);
}

TEST_F(MessageScrollerTest, WithoutMessagesItSaysSoAndDoesNotTick) {
    UIMessageScroller* t = Make({});
    // Longer than the default roll of one second, so a ticker that ran anyway would have moved the
    // label or counted a message.
    Seconds(3);
    EXPECT_TRUE(eng::Log::Contains("no messages to show"));
    EXPECT_EQ(t->shownCount(), 0);
    EXPECT_FLOAT_EQ(Label()->anchoredPosition.y, -kHeight);
}

TEST_F(MessageScrollerTest, DestroyingItStopsTheRollAndPutsTheLabelBelow) {
    StartLocalization("English");
    UIMessageScroller* t = Make({Container::Shell::Tips::Strength, Container::Shell::Tips::Line}, 0.5f, 1);
    Seconds(0.25f);
    // Halfway through the 0.5 s roll a tween must be running, or the check for none after the
    // destruction would prove nothing.
    ASSERT_GT(eng::Tweens::CountTarget(*label->gameObject()), 0);
    // Only the ticker component is destroyed; window and label stay, so the label can still be
    // looked at afterwards.
    eng::Destroy(t);
    Frames(1);
    EXPECT_EQ(eng::Tweens::CountTarget(*label->gameObject()), 0);
    EXPECT_FLOAT_EQ(Label()->anchoredPosition.y, -kHeight);
    // Two seconds is a whole cycle of roll in, hold and roll out, enough for anything left running
    // to move the label.
    Seconds(2);
    EXPECT_FLOAT_EQ(Label()->anchoredPosition.y, -kHeight);
}

}  // namespace
