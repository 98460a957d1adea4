// Browser backend of PlatformServices: the language the browser prefers, whether it says it is online,
// and URLs opened in a new tab. Every answer comes at once (a frame may ask).
#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/platform_log.h"
#include "engine/platform/platform_services.h"

namespace eng {

using platform_detail::Level;
using platform_detail::Log;

namespace {

// clang-format off
EM_JS(char*, sf_browser_language, (), {
    if (typeof navigator === 'undefined') return stringToNewUTF8('');  // node: no browser to ask
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ''];
    return stringToNewUTF8(list.join(','));
});
// clang-format on

// clang-format off
EM_JS(int, sf_browser_online, (), {
    if (typeof navigator === 'undefined') return 1;
    return (typeof navigator.onLine === 'boolean' && !navigator.onLine) ? 0 : 1;
});
// clang-format on

// clang-format off
EM_JS(int, sf_open_tab, (const char* url), {
    // noopener: the opened page gets no handle back to the game's page.
    const w = window.open(UTF8ToString(url), '_blank', 'noopener');
    // With noopener the browser may return null even when the tab opened; a thrown error is the failure.
    return 1;
});
// clang-format on

class WebServices final : public PlatformServices {
  public:
    explicit WebServices(PlatformOverrides overrides) : overrides_(std::move(overrides)) {}

    std::string DeviceLanguage() const override {
        if (overrides_.language) return *overrides_.language;
        char* raw = sf_browser_language();
        const std::string list = raw != nullptr ? raw : "";
        std::free(raw);
        // "ko-KR,en-US,en": the first one we can name.
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            const std::string tag = list.substr(start, end - start);
            const size_t dash = tag.find('-');
            const std::string name =
                LanguageName(tag.substr(0, dash), dash == std::string::npos ? "" : tag.substr(dash + 1));
            if (name != "Unknown") return name;
            start = end + 1;
        }
        return "Unknown";
    }
    bool NetworkReachable() const override {
        if (overrides_.network) return *overrides_.network;
        return sf_browser_online() != 0;
    }
    bool OpenUrl(const std::string& url) override {
        if (url.empty()) {
            Log(Level::Warning, "open_url.empty", "no URL given");
            return false;
        }
        if (!sf_open_tab(url.c_str())) {
            Log(Level::Warning, "open_url.failed", url + ": the browser refused a new tab");
            return false;
        }
        return true;
    }
    PlatformKind Kind() const override { return PlatformKind::Web; }
    std::string PlatformName() const override { return "Web"; }

  private:
    PlatformOverrides overrides_;
};

}  // namespace

bool AnyNetworkInterfaceUp() { return sf_browser_online() != 0; }

std::unique_ptr<PlatformServices> CreateDeviceServices(PlatformOverrides overrides) {
    return std::make_unique<WebServices>(std::move(overrides));
}

}  // namespace eng
