/*
 * Holds the app's device settings in one process-wide State and forwards device questions to the
 * services in use. Services() prefers those handed over and otherwise creates the device's own on
 * first need. The setters store a value before telling the handler, so the getters work without
 * one.
 */
#include "game/shell/app_platform.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/services/localization_platform.h"

namespace Container::App {
namespace {
struct State {
    eng::PlatformServices* services = nullptr;
    int sleepTimeout = kSleepSystemSetting;
    int targetFrameRate = 0;
    std::function<void(bool)> keepAwake;
    std::function<void(int)> frameRate;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
    static State s;
    return s;
}
eng::PlatformServices& Device() {
    static const std::unique_ptr<eng::PlatformServices> device = eng::CreateDeviceServices();
    return *device;
}
}  // namespace

void UsePlatformServices(eng::PlatformServices* services) { S().services = services; }

eng::PlatformServices& Services() { return S().services ? *S().services : Device(); }

bool NetworkReachable() { return Services().NetworkReachable(); }

std::string SystemLanguage() { return Container::Localization::DeviceLanguage(); }

eng::PlatformKind Platform() { return Services().Kind(); }

bool IsAndroid() { return Platform() == eng::PlatformKind::Android; }

bool OpenURL(const std::string& url) { return Services().OpenUrl(url); }

void Quit() {
    eng::Log::Info("App: quit requested");
    if (auto* e = eng::Engine::CurrentOrNull()) e->RequestQuit();
}

void SetSleepTimeout(int value) {
    S().sleepTimeout = value;
    // Only kSleepNever (-1) sends true; kSleepSystemSetting (-2) and other values send false.
    if (S().keepAwake) S().keepAwake(value == kSleepNever);
}
int SleepTimeout() { return S().sleepTimeout; }
// A new handler is not told the stored value, only later changes; SleepTimeout() gives the current
// one.
void SetKeepAwakeHandler(std::function<void(bool)> handler) { S().keepAwake = std::move(handler); }

void SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
    if (S().frameRate) S().frameRate(fps);
}
int TargetFrameRate() { return S().targetFrameRate; }
void SetTargetFrameRateHandler(std::function<void(int)> handler) { S().frameRate = std::move(handler); }

// This drops the handlers and the services pointer as well, while the device's own services object
// stays alive.
void ResetProcessState() { S() = State{}; }

}  // namespace Container::App
