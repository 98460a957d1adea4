#include "game/services/localization_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "localization_fixture.h"

namespace {

using Container::Localization::LocalizationText;

// "가" translates to "나" and "나" to "다": a label translated twice would show "다".
const std::string kChain = "Key\tEnglish\n가\t나\n나\t다\n메뉴\tMenu\n낙\tOut";

class LocalizationTextTest : public LocalizationTest {
  protected:
    eng::Text* Label(eng::GameObject* g, const std::string& text, bool rich) {
        auto* t = g->AddComponent<eng::Text>();
        t->text = text;
        t->richText = rich;
        return t;
    }
};

TEST_F(LocalizationTextTest, TranslatesItsOwnLabelsOnceWhenItStarts) {
    auto* manager = StartedManager("English");
    ASSERT_TRUE(manager->SetLanguageList(kChain));

    struct Case {
        const char* name;
        bool plain, rich;
    };
    for (const Case& c :
         {Case{"plain text", true, false}, Case{"rich text", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        eng::GameObject* g = eng::GameObject::Create(c.name);
        eng::Text* plain = c.plain ? Label(g, "가", false) : nullptr;
        eng::Text* rich = c.rich ? Label(g, "메뉴", true) : nullptr;
        eng::Text* child = Label(eng::GameObject::Create("child", &g->transform()), "낙", true);
        g->AddComponent<LocalizationText>();
        Frames(1);
        if (plain) {
            EXPECT_EQ(plain->text, "나");
        }
        if (rich) {
            EXPECT_EQ(rich->text, "Menu");
        }
        EXPECT_EQ(child->text, "낙") << "only the labels on its own object";
        Frames(5);
        if (plain) {
            EXPECT_EQ(plain->text, "나") << "translated once";
        }
        // Texts already placed stay when the table changes.
        ASSERT_TRUE(manager->SetLanguageList("Key\tEnglish\n가\tX\n메뉴\tY"));
        Frames(2);
        if (plain) {
            EXPECT_EQ(plain->text, "나");
        }
        if (rich) {
            EXPECT_EQ(rich->text, "Menu");
        }
        ASSERT_TRUE(manager->SetLanguageList(kChain));
    }
}

TEST_F(LocalizationTextTest, ALabelThatStartsLaterIsTranslatedThen) {
    ASSERT_TRUE(StartedManager("English")->SetLanguageList(kChain));
    eng::GameObject* g = eng::GameObject::Create("Later");
    g->SetActive(false);
    auto* label = Label(g, "메뉴", true);
    g->AddComponent<LocalizationText>();
    Frames(3);
    EXPECT_EQ(label->text, "메뉴");
    g->SetActive(true);
    Frames(1);
    EXPECT_EQ(label->text, "Menu");
}

TEST_F(LocalizationTextTest, WithoutAManagerItWarnsAndLeavesTheLabel) {
    eng::GameObject* g = eng::GameObject::Create("Label");
    auto* label = Label(g, "메뉴", true);
    g->AddComponent<LocalizationText>();
    Frames(1);
    EXPECT_EQ(label->text, "메뉴");
    EXPECT_EQ(eng::Log::Count("LocalizationManager is null - Please check if there is any containers"), 1);

    // An object without any label is left alone too.
    eng::Log::ClearLines();
    StartedManager("English");
    eng::GameObject::Create("Bare")->AddComponent<LocalizationText>();
    Frames(1);
    EXPECT_FALSE(eng::Log::Contains("LocalizationManager is null"));
}

}  // namespace
