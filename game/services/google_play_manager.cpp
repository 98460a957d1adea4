/*
 * Connects the game to whatever store services the platform has registered, for in-app updates and
 * reviews. The update is a coroutine of two requests, each answered into a shared reply that the
 * routine polls; the review is a chain of callbacks that falls back to the store page. Both hold
 * the manager by handle, since it can be destroyed before the store answers. Services have to be
 * registered before either is called, or the calls take the path for platforms without a store.
 */
#include "game/services/google_play_manager.h"

#include <exception>

#include "game/shell/app_platform.h"

namespace Container::Store {
namespace {
AppStoreServices*& Current() {
    static AppStoreServices* services = nullptr;
    return services;
}
}  // namespace
// Only the pointer is kept: the caller owns the services and must keep them alive while
// registered. Passing nullptr unregisters them.
void UseAppStoreServices(AppStoreServices* services) { Current() = services; }
AppStoreServices* CurrentAppStoreServices() { return Current(); }
}  // namespace Container::Store

namespace {
using namespace Container::Store;

// What a store request hands back; shared with the callback, which may outlive the routine.
struct UpdateInfoReply {
    bool done = false;
    StoreStatus status;
    AppUpdateInfo info;
};
struct UpdateFlowReply {
    bool done = false;
    StoreStatus status;
};
}  // namespace

GooglePlayManager* GooglePlayManager::Instance() {
    return dynamic_cast<GooglePlayManager*>(eng::ResolveHandle(instance_));
}

void GooglePlayManager::Awake() { instance_ = id(); }

void GooglePlayManager::OnDestroy() {
    // Leaves the entry alone when a later manager has already taken it over.
    if (instance_ == id()) instance_ = {};
}

eng::Routine GooglePlayManager::UpdateApp() {
    AppStoreServices* store = CurrentAppStoreServices();
    if (!store) {
        eng::Log::Info("GooglePlayManager: no in-app update on " + Container::App::Services().PlatformName() +
                       "; nothing to do");
        co_return;
    }
    // The task runs under the caller's routine: the manager may go away while the store answers.
    eng::Handle<GooglePlayManager> self(this);
    auto infoReply = std::make_shared<UpdateInfoReply>();
    // The raw pointer stays valid because this routine's own `infoReply` keeps the block alive
    // through the wait.
    UpdateInfoReply* info = infoReply.get();
    try {
        updateClient_ = store->CreateUpdateClient();
        if (!updateClient_) throw std::runtime_error("the store gave no update client");
        updateClient_->RequestAppUpdateInfo([infoReply](const StoreStatus& s, const AppUpdateInfo& i) {
            infoReply->status = s;
            infoReply->info = i;
            infoReply->done = true;
        });
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("GooglePlayManager: update check failed: ") + e.what());
        co_return;
    }
    // Also ends when the manager is gone: its update client goes with it, so the answer might
    // never come and the caller would wait forever.
    co_await eng::Wait::Until([info, self] { return info->done || !self; });
    // Must come before updateClient_ is touched again, as that member belongs to the manager.
    if (!self) co_return;
    if (!info->status.ok) {
        eng::Log::Warning("GooglePlayManager: update information request failed, error code " +
                          std::to_string(info->status.errorCode));
        co_return;
    }
    auto flowReply = std::make_shared<UpdateFlowReply>();
    UpdateFlowReply* flow = flowReply.get();
    try {
        // The member is shared between calls: another UpdateApp during the wait may have replaced
        // the client or left it empty.
        if (!updateClient_) throw std::runtime_error("the update client is gone");
        updateClient_->StartUpdateFlow(info->info, AppUpdateOptions::ImmediateDefault(),
                                       [flowReply](const StoreStatus& s) {
                                           flowReply->status = s;
                                           flowReply->done = true;
                                       });
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("GooglePlayManager: update flow failed: ") + e.what());
        co_return;
    }
    co_await eng::Wait::Until([flow, self] { return flow->done || !self; });
    if (!self) co_return;
    if (!flow->status.ok)
        eng::Log::Warning("GooglePlayManager: update flow ended with error code " +
                          std::to_string(flow->status.errorCode));
}

void GooglePlayManager::LaunchReview() {
    AppStoreServices* store = CurrentAppStoreServices();
    if (!store) {
        eng::Log::Info("GooglePlayManager: no in-app review here; opening the store page");
        OpenUrl();
        return;
    }
    try {
        // Created on the first review and kept for later ones; it has to outlive this call because
        // the answer can arrive afterwards.
        if (!reviewClient_) reviewClient_ = store->CreateReviewClient();
        if (!reviewClient_) throw std::runtime_error("the store gave no review client");
        eng::Handle<GooglePlayManager> self(this);
        reviewClient_->RequestReviewFlow([self](const StoreStatus& status, const ReviewInfo* info) {
            GooglePlayManager* me = self.Get();
            if (!me) return;
            // Success without review info is not logged as a failure, but it still ends at the
            // store page below.
            if (status.ok && info) {
                eng::Log::Info("LaunchReviewFlow " + info->description);
                if (me->reviewClient_) me->reviewClient_->LaunchReviewFlow(*info, [] {});
                return;
            }
            if (!status.ok)
                eng::Log::Warning("GooglePlayManager: review flow request failed, error code " +
                                  std::to_string(status.errorCode));
            me->OpenUrl();
        });
    } catch (const std::exception& e) {
        // Covers a missing client and anything thrown while the request is being started, so the
        // player still gets to the store page.
        OpenUrl();
        eng::Log::Error(std::string("GooglePlayManager: review failed: ") + e.what());
    }
}

void GooglePlayManager::OpenUrl() { Container::App::OpenURL(REVIEW_URL); }
