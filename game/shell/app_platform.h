#pragma once
// What the app shell asks of the device: network reachability, the system language, which platform
// this is, opening a URL, quitting, the screen's sleep time-out and the target frame rate. Everything
// goes through the platform services the driver hands over (UsePlatformServices); until it does, the
// desktop's own services answer, so that a run without a driver (tests, tools) still behaves like a
// desktop.
#include <functional>
#include <string>

#include "engine/platform/platform_services.h"

namespace Container::App {

/// The engine's value for a screen that never sleeps.
inline constexpr int kSleepNever = -1;
/// The engine's value for the system's own sleep setting.
inline constexpr int kSleepSystemSetting = -2;

/// Answers from these services from now on; nullptr returns to the desktop's own. The caller keeps
/// them alive until it has called this again with nullptr.
void UsePlatformServices(eng::PlatformServices* services);
/// The services in use (never null).
eng::PlatformServices& Services();

/// Some network looks reachable.
bool NetworkReachable();
/// The device language as an English name ("Korean", "English", ...), the same one localization uses
/// (so a --lang override is seen here too).
std::string SystemLanguage();
eng::PlatformKind Platform();
bool IsAndroid();
/// Opens a URL in the system's handler; false (logged by the services) when that failed.
bool OpenURL(const std::string& url);

/// Asks the frame loop to stop; the driver then sends OnApplicationQuit to every component.
void Quit();

/// Screen sleep time-out: kSleepNever keeps the display on. The keep-awake handler (the window's)
/// hears whether the screen must stay on.
void SetSleepTimeout(int value);
int SleepTimeout();
void SetKeepAwakeHandler(std::function<void(bool keepAwake)> handler);

/// Frames per second the game asks for (0: as fast as the display goes). The handler is told of
/// every change (the driver may cap its loop with it).
void SetTargetFrameRate(int fps);
int TargetFrameRate();
void SetTargetFrameRateHandler(std::function<void(int fps)> handler);

/// Back to the values at process start (test fixtures).
void ResetProcessState();

}  // namespace Container::App
