#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/http_client.h"
#include "engine/platform/platform_services.h"
#include "game/services/localization_config.h"
#include "game/services/register_localization.h"
#include "localization_fixture.h"

namespace {

using Container::Localization::HttpTextRequest;
using Container::Localization::HttpTextResult;
using Container::Localization::SetHttpGetter;

const std::string kTable =
    "Key\tKorean\tEnglish\n"
    "메뉴\t메뉴\tMenu\n"
    "빈칸\t\tBlank\n"
    "영어만\t\xEC\x98\x81\xEC\x96\xB4\xEB\xA7\x8C\tEnglish only\n"
    "낙   \t낙\tOut";

class LocalizationManagerTest : public LocalizationTest {};

TEST_F(LocalizationManagerTest, LooksUpTheDeviceLanguageWithEnglishAsTheFallback) {
    struct Case {
        const char* device;
        const char* key;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"Korean", "메뉴", "메뉴"},   {"English", "메뉴", "Menu"},      {"Japanese", "메뉴", "Menu"},
        {"Unknown", "메뉴", "Menu"},  {"Korean", "낙", "낙"},  // stored without the key's trailing spaces
        {"English", "낙", "Out"},     {"Korean", "빈칸", ""},  // an empty text is a text: no fallback
        {"English", "빈칸", "Blank"}, {"Korean", "없는 키", "없는 키"},  // not in the table: the key itself
        {"Korean", "메뉴 ", "메뉴 "},  // differs from a stored key only by a trailing space
        {"Japanese", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + c.key);
        auto* m = StartedManager(c.device);
        ASSERT_TRUE(m->SetLanguageList(kTable));
        EXPECT_EQ(m->GetText(c.key), c.text);
        eng::DestroyImmediate(m->gameObject());
    }
}

TEST_F(LocalizationManagerTest, ARowWithoutTheLanguageOrEnglishGivesTheKey) {
    auto* m = StartedManager("Japanese");
    ASSERT_TRUE(m->SetLanguageList("Key\tKorean\nk1\t가"));
    EXPECT_EQ(m->GetText("k1"), "k1");
}

TEST_F(LocalizationManagerTest, BeforeItStartsTheManagerFallsBackToEnglish) {
    Container::Localization::OverrideDeviceLanguage("Korean");
    auto* m = eng::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    ASSERT_TRUE(m->SetLanguageList(kTable));
    EXPECT_EQ(m->GetText("메뉴"), "Menu");
    Frames(1);
    EXPECT_EQ(m->GetText("메뉴"), "메뉴");
}

TEST_F(LocalizationManagerTest, CarriageReturnLineEndsLeaveCleanNamesAndKeysButMarkTheLastColumn) {
    const std::string crlf = "Key\tKorean\tEnglish\r\n메뉴\t메뉴\tMenu\r\n낙\t낙\tOut";
    auto* korean = StartedManager("Korean", "A");
    ASSERT_TRUE(korean->SetLanguageList(crlf));
    EXPECT_EQ(korean->GetText("메뉴"), "메뉴");
    eng::DestroyImmediate(korean->gameObject());

    auto* english = StartedManager("English", "B");
    ASSERT_TRUE(english->SetLanguageList(crlf));
    EXPECT_EQ(english->GetText("메뉴"), "Menu\r");
    EXPECT_EQ(english->GetText("낙"), "Out") << "the last line has no line end";
}

TEST_F(LocalizationManagerTest, AFailedParseIsLoggedAndAShortLineKeepsTheTable) {
    auto* m = StartedManager("English");
    ASSERT_TRUE(m->SetLanguageList(kTable));

    EXPECT_FALSE(m->SetLanguageList(kTable + "\n"));
    EXPECT_TRUE(eng::Log::Contains("LocalizationManager: the table was not read: line 6 is empty"));
    EXPECT_EQ(m->GetText("메뉴"), "Menu");

    eng::Log::ClearLines();
    EXPECT_FALSE(m->SetLanguageList("Key\tEnglish\tEnglish\n메뉴\tMenu\tMenu2\n낙\tOut\tOut2"));
    EXPECT_TRUE(eng::Log::Contains("line 2: the header names 'English' twice"));
    EXPECT_EQ(m->GetText("메뉴"), "Menu") << "the entry before the repeated name was kept";
    EXPECT_EQ(m->GetText("낙"), "낙") << "the parse stopped at the first entry";
    EXPECT_EQ(m->Langs.size(), 1u);
}

TEST_F(LocalizationManagerTest, ASecondManagerDestroysItsWholeObjectAndLeavesTheFirstRegistered) {
    auto* first = StartedManager("English", "First");
    ASSERT_EQ(LocalizationManager::Instance(), first);

    eng::GameObject* other = eng::GameObject::Create("Second");
    eng::Handle<eng::GameObject> otherHandle(other);
    auto* second = other->AddComponent<LocalizationManager>();
    EXPECT_EQ(LocalizationManager::Instance(), first);
    eng::Handle<LocalizationManager> secondHandle(second);
    Frames(1);
    EXPECT_FALSE(otherHandle.IsValid()) << "the refused manager's object is gone";
    EXPECT_FALSE(secondHandle.IsValid());
    ASSERT_EQ(LocalizationManager::Instance(), first);
    EXPECT_EQ(first->GetText("메뉴"), "Menu") << "the first manager kept its table";

    // Destroying the registered one clears the registration; a later manager takes its place.
    eng::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
    auto* third = StartedManager("Korean", "Third");
    EXPECT_EQ(LocalizationManager::Instance(), third);
    EXPECT_EQ(third->GetText("메뉴"), "메뉴");
}

TEST_F(LocalizationManagerTest, TheConstructorSetsTheConfiguredAddress) {
    auto* m = StartedManager("English");
    EXPECT_EQ(m->langURL, Container::Localization::kDefaultLangURL);
    EXPECT_FALSE(m->langURL.empty());
}

// An HTTP client under the test's control: requests wait until the test answers them.
struct FakeHttp {
    std::vector<std::pair<std::string, HttpTextRequest>> requests;
    void Install() {
        SetHttpGetter([this](const std::string& url) {
            auto r = std::make_shared<HttpTextResult>();
            requests.emplace_back(url, r);
            return r;
        });
    }
    static void Answer(const HttpTextRequest& r, long status, std::string body) {
        r->ok = true;
        r->status = status;
        r->body = std::move(body);
        r->done = true;
    }
    static void Fail(const HttpTextRequest& r, std::string error) {
        r->error = std::move(error);
        r->done = true;
    }
};

class LocalizationFetchTest : public LocalizationTest {
  protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        http.Install();
        m = StartedManager("English");
        ASSERT_TRUE(m->SetLanguageList(kTable));
        m->langURL = "http://127.0.0.1:9/sheet/export?format=tsv";
    }
    FakeHttp http;
    LocalizationManager* m = nullptr;
};

TEST_F(LocalizationFetchTest, FetchesTheAddressAndTakesAWholeTableInOneGo) {
    m->GetLocalizationText();
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].first, m->langURL);
    // Until the answer is taken the table in use answers.
    Frames(3);
    EXPECT_EQ(m->GetText("메뉴"), "Menu");

    FakeHttp::Answer(http.requests[0].second, 200, FullExport("새 키\t새 키\tNew\n"));
    Frames(2);
    EXPECT_EQ(m->GetText("메뉴"), "EN 메뉴");
    EXPECT_EQ(m->GetText("새 키"), "New");
    EXPECT_EQ(m->GetText("빈칸"), "빈칸") << "the new table replaced the old one whole";
}

TEST_F(LocalizationFetchTest, AFailedOrUnfitFetchKeepsTheTableInUseAndSaysWhy) {
    struct Case {
        const char* name;
        bool transferred;
        long status;
        std::string body;
        std::string logged;
    };
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("Key\tKorean\tEnglish\n")) utf16 += std::string(1, c) + '\0';
    std::string noKorean = FullExport();
    noKorean.replace(noKorean.find("Korean"), 6, "Korea");
    const std::vector<Case> cases = {
        {"refused", false, 0, "", "failed: connection refused; the table in use stays"},
        {"not found", true, 404, FullExport(), "failed: HTTP status 404"},
        {"empty answer", true, 200, "", "failed: the table is empty"},
        {"header only", true, 200, "Key\tKorean\tEnglish\n", "the table has a header but no entries"},
        {"error answer of two rows", true, 200, "Key\tKorean\tEnglish\nerror\t오류\tQuota exceeded",
         "it lacks " + std::to_string(GameKeyCount()) + " of the keys the game looks up: '" +
             std::string(GameKeys()[0]) + "', '" + std::string(GameKeys()[1]) + "'"},
        {"byte-swapped", true, 200, utf16, "the table is not UTF-8 text: a NUL byte at byte 4"},
        {"not UTF-8", true, 200, FullExport("\xC3\x28\t\xC3\x28\tbad\n"),
         "the table is not valid UTF-8 text"},
        {"header not Key/Korean/English", true, 200, noKorean,
         "the header is 'Key', 'Korea', 'English', not 'Key', 'Korean', 'English'"},
        {"two final line feeds", true, 200, FullExport() + "\n", "is empty, the header has 3 cells"},
        {"short line", true, 200, FullExport("깨진\tBroken\n"), "has fewer cells than the header (2 of 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m->SetLanguageList(kTable));
        eng::Log::ClearLines();
        http.requests.clear();
        m->GetLocalizationText();
        ASSERT_EQ(http.requests.size(), 1u);
        if (c.transferred)
            FakeHttp::Answer(http.requests[0].second, c.status, c.body);
        else
            FakeHttp::Fail(http.requests[0].second, "connection refused");
        Frames(2);
        EXPECT_EQ(m->Langs.size(), 4u);
        EXPECT_EQ(m->GetText("메뉴"), "Menu");
        EXPECT_TRUE(eng::Log::Contains(c.logged))
            << (eng::Log::Lines().empty() ? "" : eng::Log::Lines().back().text);
    }
}

TEST_F(LocalizationFetchTest, OnlyTheLatestFetchFillsTheTable) {
    m->GetLocalizationText();
    m->GetLocalizationText();
    ASSERT_EQ(http.requests.size(), 2u);
    FakeHttp::Answer(http.requests[1].second, 200, FullExport("new\tnew\tNEW\n"));
    Frames(2);
    FakeHttp::Answer(http.requests[0].second, 200, FullExport("old\told\tOLD\n"));
    Frames(2);
    EXPECT_EQ(m->GetText("new"), "NEW");
    EXPECT_EQ(m->GetText("old"), "old");
}

TEST_F(LocalizationFetchTest, WithoutAnHttpClientTheFetchEndsAtOnceWithTheReason) {
    SetHttpGetter({});
    m->GetLocalizationText();
    EXPECT_EQ(m->GetText("메뉴"), "Menu");
    EXPECT_TRUE(eng::Log::Contains("no HTTP client in this build; the table in use stays"));
}

TEST_F(LocalizationFetchTest, LogLinesNeverShowAccessKeysOfTheAddress) {
    m->langURL = "https://reader:pa55@sheets.test/d/sheet/export?key=SECRET123#gid=0";
    m->GetLocalizationText();
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].first, m->langURL) << "the request itself uses the whole address";
    FakeHttp::Fail(http.requests[0].second, "timed out");
    Frames(2);
    EXPECT_TRUE(eng::Log::Contains("https://sheets.test/d/sheet/export failed: timed out"));
    EXPECT_FALSE(eng::Log::Contains("SECRET123"));
    EXPECT_FALSE(eng::Log::Contains("pa55"));
}

TEST_F(LocalizationManagerTest, ATableStoredWithTheSceneDataIsReadInsteadOfTheShippedOne) {
    RegisterLocalizationTypes();
    const char* prefab = R"json({"name": "Container", "components": [{"type": "LocalizationManager",
        "langURL": "http://127.0.0.1:9/export",
        "Langs": {"m_keys": ["메뉴"], "m_values": [
            {"m_keys": ["Key", "Korean", "English"], "m_values": ["메뉴", "메뉴(씬)", "Menu (scene)"]}]}}]})json";
    std::string error;
    eng::GameObject* asset = eng::Resources::PrefabFromJson(prefab, "container test", &error);
    ASSERT_TRUE(asset) << error;
    Container::Localization::OverrideDeviceLanguage("Korean");
    eng::GameObject* container = eng::Instantiate(*asset);
    Frames(1);
    auto* m = container->GetComponent<LocalizationManager>();
    ASSERT_EQ(LocalizationManager::Instance(), m);
    EXPECT_EQ(m->langURL, "http://127.0.0.1:9/export");
    EXPECT_EQ(m->GetText("메뉴"), "메뉴(씬)");
    EXPECT_EQ(m->GetText("낙"), "낙") << "the shipped table was not read over the scene's";
    EXPECT_EQ(m->Langs.size(), 1u);

    // Written back, the table comes out in the same parallel-array form.
    eng::Json written = m->WriteFields();
    EXPECT_EQ(written["Langs"]["m_keys"], eng::Json::array({"메뉴"}));
    EXPECT_EQ(written["Langs"]["m_values"][0]["m_keys"].size(), 3u);
}

TEST_F(LocalizationManagerTest, ReadsTheDeviceLanguageFromThePlatformUnlessOverridden) {
    eng::FakePlatformServices platform;
    platform.language = "Korean";
    Container::Localization::UsePlatformServices(&platform);
    Container::Localization::OverrideDeviceLanguage(std::nullopt);
    auto* m = eng::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    Frames(1);
    EXPECT_EQ(m->GetText("메뉴"), "메뉴");
    eng::DestroyImmediate(m->gameObject());

    Container::Localization::OverrideDeviceLanguage("English");
    EXPECT_EQ(Container::Localization::DeviceLanguage(), "English");
    Container::Localization::OverrideDeviceLanguage(std::nullopt);
    platform.language = "Japanese";
    EXPECT_EQ(Container::Localization::DeviceLanguage(), "Japanese");
    Container::Localization::UsePlatformServices(nullptr);
    EXPECT_EQ(Container::Localization::DeviceLanguage(), "English");
}

TEST_F(LocalizationManagerTest, FetchesThroughThePlatformHttpClient) {
    eng::FakeHttpClient http;
    http.responses["http://127.0.0.1:9/good"] = {true, 200, FullExport("fetched\tfetched\tFetched\n"), ""};
    Container::Localization::UseHttpClient(&http);
    auto* m = StartedManager("English");

    m->langURL = "http://127.0.0.1:9/good";
    m->GetLocalizationText();
    EXPECT_EQ(http.Pending(), 1);
    // The waiting fetch polls the client itself, once a frame.
    Frames(3);
    EXPECT_EQ(http.Pending(), 0);
    EXPECT_EQ(m->GetText("fetched"), "Fetched");

    m->langURL = "http://127.0.0.1:9/missing";
    m->GetLocalizationText();
    Frames(3);
    EXPECT_EQ(m->GetText("fetched"), "Fetched") << "a failed fetch keeps the table in use";
    EXPECT_TRUE(eng::Log::Contains("http://127.0.0.1:9/missing failed: HTTP status 404"));
    EXPECT_EQ(http.requestedUrls,
              (std::vector<std::string>{"http://127.0.0.1:9/good", "http://127.0.0.1:9/missing"}));
    Container::Localization::UseHttpClient(nullptr);
}

}  // namespace
