#pragma once
// What localization needs from the platform: the device language and, for the design-time fetch, an
// HTTP GET of text. Each goes through one function here, so that the platform module can be plugged
// in without touching the manager.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class HttpClient;
class PlatformServices;
}  // namespace eng

namespace Container::Localization {

/// The device language as the platform's English language name ("Korean", "English", "Japanese", ...):
/// the override when one is set, else what the platform services in use report, else "English".
std::string DeviceLanguage();
/// Replaces what the device reports (tests, the --lang flag); std::nullopt returns to the device.
void OverrideDeviceLanguage(std::optional<std::string> name);
/// The language the player chose over the device's (the settings screen: "Korean", "English"), or
/// std::nullopt to follow the device.
void ChooseLanguage(std::optional<std::string> name);
/// The language texts are shown in: the player's choice, else DeviceLanguage().
std::string ShownLanguage();
/// Reads the device language from these services from now on; nullptr stops. The caller keeps them
/// alive until it has called this again with nullptr.
void UsePlatformServices(const eng::PlatformServices* services);

/// One GET of text. Filled on the main thread; `done` is set last.
struct HttpTextResult {
    bool done = false;
    bool ok = false;  ///< the transfer completed (any status)
    long status = 0;  ///< HTTP status when ok
    std::string body;
    std::string error;  ///< why the transfer failed
};
using HttpTextRequest = std::shared_ptr<HttpTextResult>;
using HttpGetter = std::function<HttpTextRequest(const std::string& url)>;

/// Starts a GET of `url` through the installed getter. Without one the request is done and failed at
/// once: the game itself carries no HTTP client.
HttpTextRequest StartHttpGet(const std::string& url);
/// Installs the HTTP client (the platform's, or a test's); an empty function removes it.
void SetHttpGetter(HttpGetter getter);
/// Installs the platform's HTTP client: its Poll (PollHttp, run by a waiting fetch once a frame)
/// completes the requests. nullptr removes it. The caller keeps the client alive until it has called
/// this with nullptr.
void UseHttpClient(eng::HttpClient* client, double timeoutSeconds = 30.0);
/// Delivers what the installed client has finished; nothing without one.
void PollHttp();

/// `url` fit for a log line: scheme, host and path only (user names, passwords, queries and fragments
/// can carry access keys).
std::string UrlForLog(const std::string& url);

}  // namespace Container::Localization
