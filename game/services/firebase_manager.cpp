/*
 * Keeps the handle of the current analytics manager and adds a dump section that reports the event
 * file and the write counters.
 */
#include "game/services/firebase_manager.h"

#include "game/services/firebase_analytics.h"

namespace Container::Firebase {

FirebaseManager* FirebaseManager::Instance() {
    return dynamic_cast<FirebaseManager*>(eng::ResolveHandle(instance_));
}

void FirebaseManager::Awake() {
    instance_ = id();
    eng::Log::Info("FirebaseManager: analytics events go to " + Analytics::FilePath());
    // Automation runs read what was reported from the dump.
    eng::Engine::Current().AddDumpSection("analytics", [] {
        return eng::Json{{"file", Analytics::FilePath()},
                         {"eventsWritten", Analytics::EventsWritten()},
                         {"writesFailed", Analytics::WritesFailed()}};
    });
}

void FirebaseManager::OnDestroy() {
    // A newer manager may have registered since; its entry must survive this one's end.
    if (instance_ == id()) instance_ = {};
}

}  // namespace Container::Firebase
