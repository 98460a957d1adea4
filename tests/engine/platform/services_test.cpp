// Platform services: language names, overrides, the recording twin, the real network check.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/platform.h"

namespace {

// One row of the table below. language may be a bare code or a whole locale such as "ko_KR.UTF-8",
// region may add a country or a script, and name is the English name expected for the pair.
struct LanguageCase {
    const char* language;
    const char* region;
    const char* name;
};

class LanguageNames : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageNames, MapsLocaleToEnglishName) {
    EXPECT_EQ(eng::LanguageName(GetParam().language, GetParam().region), GetParam().name);
}

// The rows cover upper case, both separators ("ko_KR" and "en-GB") and an encoding suffix. Chinese
// is the one language here whose name depends on the region: TW gives the traditional form, while
// Hans or CN gives the simplified one, even when CN is part of the language string. Codes without
// a name, and the "C" locale, give "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageNames,
    ::testing::Values(LanguageCase{"ko", "KR", "Korean"}, LanguageCase{"en", "US", "English"},
                      LanguageCase{"ja", "", "Japanese"}, LanguageCase{"KO", "", "Korean"},
                      LanguageCase{"ko_KR.UTF-8", "", "Korean"}, LanguageCase{"en-GB", "", "English"},
                      LanguageCase{"zh", "TW", "ChineseTraditional"},
                      LanguageCase{"zh", "Hans", "ChineseSimplified"},
                      LanguageCase{"zh_CN", "", "ChineseSimplified"}, LanguageCase{"zh", "", "Chinese"},
                      LanguageCase{"pt", "BR", "Portuguese"}, LanguageCase{"xx", "", "Unknown"},
                      LanguageCase{"", "", "Unknown"}, LanguageCase{"C", "", "Unknown"}));

// The network override is tried both ways, so whatever state the machine is in, one of the two
// answers has to come from the override.
TEST(DesktopServices, OverridesWinOverTheMachine) {
    eng::DesktopServices s({.language = "Korean", .network = false});
    EXPECT_EQ(s.DeviceLanguage(), "Korean");
    EXPECT_FALSE(s.NetworkReachable());
    eng::DesktopServices on({.network = true});
    EXPECT_TRUE(on.NetworkReachable());
}

TEST(DesktopServices, LanguageComesFromThePreferredLocales) {
    // SDL reads its locale hint from the environment before asking the OS.
    setenv("SDL_PREFERRED_LOCALES", "ja_JP,en_US", 1);
    // The list is in order of preference, so ja_JP wins over en_US. A new object is made for each
    // check, after the variable has been set.
    EXPECT_EQ(eng::DesktopServices().DeviceLanguage(), "Japanese");
    setenv("SDL_PREFERRED_LOCALES", "xx_YY,ko_KR", 1);
    EXPECT_EQ(eng::DesktopServices().DeviceLanguage(), "Korean");  // the first one we can name
    // The environment belongs to the whole process, so the variable is removed to keep it from
    // reaching later tests.
    unsetenv("SDL_PREFERRED_LOCALES");
}

// Compares the two answers with each other and not with true, so the test also holds on a machine
// without a network.
TEST(DesktopServices, NetworkCheckIsTheInterfaceCheckWithoutOverride) {
    EXPECT_EQ(eng::DesktopServices().NetworkReachable(), eng::AnyNetworkInterfaceUp());
}

TEST(DesktopServices, EmptyUrlIsRefused) { EXPECT_FALSE(eng::DesktopServices().OpenUrl("")); }

TEST(DesktopServices, DesktopBuildIsADesktopPlatform) {
    eng::DesktopServices s;
    EXPECT_EQ(s.Kind(), eng::PlatformKind::Desktop);
    // Kind gives the broad family and PlatformName the actual system, so the two differ on a
    // desktop build.
    EXPECT_EQ(s.PlatformName(), "Linux");
}

TEST(FakePlatformServices, RecordsUrlsAndAnswersWhatItIsTold) {
    eng::FakePlatformServices f;
    f.language = "Korean";
    f.network = false;
    f.kind = eng::PlatformKind::Android;
    // The answers are set on the fake itself but read through the interface, the way code that is
    // handed a PlatformServices would see them.
    eng::PlatformServices& s = f;
    EXPECT_TRUE(s.OpenUrl("https://example.invalid/a"));
    // From here on opening reports failure, yet the URL is still recorded, so the list below holds
    // both.
    f.openUrlSucceeds = false;
    EXPECT_FALSE(s.OpenUrl("https://example.invalid/b"));
    EXPECT_EQ(f.openedUrls,
              (std::vector<std::string>{"https://example.invalid/a", "https://example.invalid/b"}));
    EXPECT_EQ(s.DeviceLanguage(), "Korean");
    EXPECT_FALSE(s.NetworkReachable());
    EXPECT_EQ(s.PlatformName(), "Android");
    EXPECT_STREQ(eng::PlatformKindName(eng::PlatformKind::Web), "Web");
}

}  // namespace

TEST(UrlRecordingServices, RecordsUrlsAndAsksTheInnerServicesForEverythingElse) {
    eng::FakePlatformServices inner;
    inner.language = "Korean";
    inner.network = false;
    inner.kind = eng::PlatformKind::Android;
    // The wrapper answers from inner, so inner is declared first and outlives it.
    eng::UrlRecordingServices s(inner);
    EXPECT_TRUE(s.OpenUrl("https://example.invalid/review"));
    EXPECT_FALSE(s.OpenUrl(""));
    // Only the accepted URL is in the list; the call that returned false left no entry.
    EXPECT_EQ(s.openedUrls(), std::vector<std::string>{"https://example.invalid/review"});
    EXPECT_TRUE(inner.openedUrls.empty()) << "the inner services' opener is never asked";
    EXPECT_EQ(s.DeviceLanguage(), "Korean");
    EXPECT_FALSE(s.NetworkReachable());
    EXPECT_EQ(s.Kind(), eng::PlatformKind::Android);
    EXPECT_EQ(s.PlatformName(), "Android");
}
