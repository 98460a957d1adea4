#pragma once
// App-level platform services behind one interface: device language, network reachability, opening
// a URL, which platform this is. The desktop backend asks SDL and the OS; the fake one is for tests
// and the automation driver (--lang, --network).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Kinds of platform the game tells apart.
enum class PlatformKind { Desktop, Web, Android, IPhone };

/// English name of a platform kind: "Desktop", "Web", "Android", "IPhone".
[[nodiscard]] const char* PlatformKindName(PlatformKind kind);

/// English language name ("Korean", "English", "Japanese", "ChineseSimplified", ...) for an ISO 639
/// language code with an optional ISO 3166 country or script ("zh", "TW" / "Hant"); "Unknown" when
/// the code is not one we name.
[[nodiscard]] std::string LanguageName(std::string_view language, std::string_view countryOrScript = {});

class PlatformServices {
  public:
    virtual ~PlatformServices() = default;
    /// The device's preferred language as an English name (see LanguageName).
    [[nodiscard]] virtual std::string DeviceLanguage() const = 0;
    /// Whether a network looks reachable. Must answer at once: it is asked from inside a frame.
    [[nodiscard]] virtual bool NetworkReachable() const = 0;
    /// Opens a URL in the system browser; false (logged) when that failed.
    virtual bool OpenUrl(const std::string& url) = 0;
    [[nodiscard]] virtual PlatformKind Kind() const = 0;
    /// Human-readable platform name ("Linux", "Windows", "Web", "Android").
    [[nodiscard]] virtual std::string PlatformName() const = 0;
};

/// Overrides that win over what the machine says (command-line flags).
struct PlatformOverrides {
    std::optional<std::string> language;  ///< e.g. "Korean"
    std::optional<bool> network;
};

/// The real services: SDL's preferred locales, the network interfaces, SDL_OpenURL.
class DesktopServices final : public PlatformServices {
  public:
    explicit DesktopServices(PlatformOverrides overrides = {}) : overrides_(std::move(overrides)) {}
    std::string DeviceLanguage() const override;
    /// True when some interface other than loopback is up and has an address (a cheap, non-blocking
    /// check: no packet is sent). A "network" override wins.
    bool NetworkReachable() const override;
    bool OpenUrl(const std::string& url) override;
    PlatformKind Kind() const override;
    std::string PlatformName() const override;

  private:
    PlatformOverrides overrides_;
};

/// This platform's real services: DesktopServices on the desktop; in the browser, navigator.language,
/// navigator.onLine and a new tab for URLs. Overrides win as for DesktopServices.
[[nodiscard]] std::unique_ptr<PlatformServices> CreateDeviceServices(PlatformOverrides overrides = {});

/// A test twin: answers what it is told and records the URLs it was asked to open.
class FakePlatformServices final : public PlatformServices {
  public:
    std::string DeviceLanguage() const override { return language; }
    bool NetworkReachable() const override { return network; }
    bool OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return openUrlSucceeds;
    }
    PlatformKind Kind() const override { return kind; }
    std::string PlatformName() const override { return PlatformKindName(kind); }

    std::string language = "English";
    bool network = true;
    bool openUrlSucceeds = true;
    PlatformKind kind = PlatformKind::Desktop;
    std::vector<std::string> openedUrls;
};

/// The services of an automation run (headless, offscreen or scripted): `inner` answers everything
/// except opening a URL, which is recorded (and logged) as the test twin does, never handed to the
/// desktop's opener: a scripted run must not start a browser on the machine it runs on.
class UrlRecordingServices final : public PlatformServices {
  public:
    /// `inner` must outlive these services.
    explicit UrlRecordingServices(const PlatformServices& inner) : inner_(inner) {}
    std::string DeviceLanguage() const override { return inner_.DeviceLanguage(); }
    bool NetworkReachable() const override { return inner_.NetworkReachable(); }
    /// Records `url` (an empty one is refused, as the desktop refuses it); true for any other.
    bool OpenUrl(const std::string& url) override;
    PlatformKind Kind() const override { return inner_.Kind(); }
    std::string PlatformName() const override { return inner_.PlatformName(); }

    /// Every URL asked for, in order.
    const std::vector<std::string>& openedUrls() const { return opened_; }

  private:
    const PlatformServices& inner_;
    std::vector<std::string> opened_;
};

/// True when a non-loopback network interface is up with an IPv4 or IPv6 address.
[[nodiscard]] bool AnyNetworkInterfaceUp();

}  // namespace eng
