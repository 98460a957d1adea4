/*
 * Keeps the platform hooks of localization in process-wide slots and answers through them. The
 * shown language comes from the first source that is set: the player's choice, the override, the
 * platform services, then "English". A fetch starts through the getter slot and finishes when
 * PollHttp lets the client deliver, so UseHttpClient fills both slots.
 */
#include "game/services/localization_platform.h"

#include "engine/platform/http_client.h"
#include "engine/platform/platform_services.h"

namespace Container::Localization {
namespace {
std::optional<std::string>& LanguageOverride() {
    static std::optional<std::string> name;
    return name;
}
std::optional<std::string>& LanguageChoice() {
    static std::optional<std::string> name;
    return name;
}
const eng::PlatformServices*& Services() {
    static const eng::PlatformServices* services = nullptr;
    return services;
}
HttpGetter& Getter() {
    static HttpGetter getter;
    return getter;
}
eng::HttpClient*& Client() {
    static eng::HttpClient* client = nullptr;
    return client;
}
}  // namespace

std::string DeviceLanguage() {
    if (const auto& name = LanguageOverride()) return *name;
    if (const auto* services = Services()) return services->DeviceLanguage();
    return "English";
}

void OverrideDeviceLanguage(std::optional<std::string> name) { LanguageOverride() = std::move(name); }

void ChooseLanguage(std::optional<std::string> name) { LanguageChoice() = std::move(name); }

std::string ShownLanguage() {
    if (const auto& name = LanguageChoice()) return *name;
    return DeviceLanguage();
}

void UsePlatformServices(const eng::PlatformServices* services) { Services() = services; }

// Never returns null: a missing getter, or a null from it, becomes a request already done and
// failed, so a loop waiting on `done` ends.
HttpTextRequest StartHttpGet(const std::string& url) {
    if (const auto& getter = Getter()) {
        if (auto request = getter(url)) return request;
    }
    auto failed = std::make_shared<HttpTextResult>();
    failed->error = "no HTTP client in this build";
    failed->done = true;
    return failed;
}

void SetHttpGetter(HttpGetter getter) {
    Getter() = std::move(getter);
    // A getter installed on its own must not leave PollHttp polling the previous client, which its
    // owner may then destroy.
    Client() = nullptr;
}

void PollHttp() {
    if (eng::HttpClient* client = Client()) client->Poll();
}

void UseHttpClient(eng::HttpClient* client, double timeoutSeconds) {
    if (!client) return SetHttpGetter({});
    SetHttpGetter([client, timeoutSeconds](const std::string& url) {
        auto result = std::make_shared<HttpTextResult>();
        eng::HttpRequest request;
        request.url = url;
        request.timeoutSeconds = timeoutSeconds;
        // The callback shares ownership of the result, so an answer can still be written after the
        // waiter has dropped its request. A 404 gives ok = true; judging the status is left to the
        // caller.
        client->Get(request, [result](const eng::HttpResponse& response) {
            // A status of 0 means no answer arrived; any status is a finished transfer.
            result->ok = response.status != 0;
            result->status = response.status;
            result->body = response.body;
            result->error = response.error;
            result->done = true;
        });
        return result;
    });
    // Set last, because SetHttpGetter clears this slot.
    Client() = client;
}

std::string UrlForLog(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    size_t scheme = out.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t hostEnd = out.find('/', hostStart);
    // Only an '@' before the path ends the user part: "u:p@host/a@b" has its first '/' at 8, finds
    // '@' at 3 and becomes "host/a@b".
    size_t at = out.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    return out;
}

}  // namespace Container::Localization
