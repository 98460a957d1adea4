// Desktop backend of PlatformServices: SDL for locales and URLs, getifaddrs for the network check.
#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/platform/platform_log.h"
#include "engine/platform/platform_services.h"

namespace eng {

using platform_detail::Level;
using platform_detail::Log;

bool AnyNetworkInterfaceUp() {
    // A local question to the kernel: no DNS, no packet, no wait.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a != nullptr && !up; a = a->ifa_next) {
        // An interface without an address is listed with a null ifa_addr.
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        const bool running = (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_RUNNING) != 0;
        // The list holds one entry per address, so an interface can appear several times, also
        // with families that are not IP. A cable-less port that is up but not running does not
        // count, nor does one with only a link-layer entry.
        up = running && (a->ifa_flags & IFF_LOOPBACK) == 0 && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up;
}

std::string DesktopServices::DeviceLanguage() const {
    // Returned as given, without passing through LanguageName.
    if (overrides_.language) return *overrides_.language;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string name = "Unknown";
    if (locales != nullptr) {
        // Entries come in the user's order of preference and end with a null language. The first
        // one that has a name wins: "ga" then "de" gives "German", as "ga" is not in the table.
        for (SDL_Locale* l = locales; l->language != nullptr; ++l) {
            name = LanguageName(l->language, l->country != nullptr ? l->country : "");
            if (name != "Unknown") break;
        }
        // The list is a single allocation, so one call frees the entries and their strings.
        SDL_free(locales);
    }
    return name;
}

bool DesktopServices::NetworkReachable() const {
    // Tests whether an override is present, not its value, so an override of false also wins.
    if (overrides_.network) return *overrides_.network;
    return AnyNetworkInterfaceUp();
}

bool DesktopServices::OpenUrl(const std::string& url) {
    if (url.empty()) {
        Log(Level::Warning, "open_url.empty", "no URL given");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log(Level::Warning, "open_url.failed", url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

PlatformKind DesktopServices::Kind() const {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#else
    return PlatformKind::Desktop;
#endif
}

std::string DesktopServices::PlatformName() const { return SDL_GetPlatform(); }

std::unique_ptr<PlatformServices> CreateDeviceServices(PlatformOverrides overrides) {
    return std::make_unique<DesktopServices>(std::move(overrides));
}

}  // namespace eng
