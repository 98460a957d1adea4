#pragma once
// The app store's in-app update and in-app review services, as the game calls them. A platform that
// has them (a phone build) installs its implementation with UseAppStoreServices; a desktop or a browser
// has none, and the game then falls back as GooglePlayManager describes. Callbacks may run later, but
// always on the main thread (the platform hands them over).
#include <functional>
#include <memory>
#include <string>

namespace Container::Store {

/// The outcome of a request: ok, or an error code and message of the store.
struct StoreStatus {
    bool ok = true;
    int errorCode = 0;
    std::string message;
};

/// What the store says about updates of this app.
struct AppUpdateInfo {
    bool updateAvailable = false;
    int availableVersionCode = 0;
    bool immediateAllowed = false;
};

/// Options of an update flow: the default immediate (full-screen) update.
struct AppUpdateOptions {
    bool immediate = true;
    bool allowAssetPackDeletion = false;
    static AppUpdateOptions ImmediateDefault() { return {}; }
};

struct ReviewInfo {
    std::string description;  ///< what the store hands back, for the log
};

class AppUpdateClient {
  public:
    virtual ~AppUpdateClient() = default;
    virtual void RequestAppUpdateInfo(std::function<void(const StoreStatus&, const AppUpdateInfo&)> done) = 0;
    virtual void StartUpdateFlow(const AppUpdateInfo& info, const AppUpdateOptions& options,
                                 std::function<void(const StoreStatus&)> done) = 0;
};

class ReviewClient {
  public:
    virtual ~ReviewClient() = default;
    /// `info` is absent when the store has no review flow to offer now.
    virtual void RequestReviewFlow(std::function<void(const StoreStatus&, const ReviewInfo* info)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};

/// Makes the clients; either may throw (a platform error) or return null.
class AppStoreServices {
  public:
    virtual ~AppStoreServices() = default;
    virtual std::unique_ptr<AppUpdateClient> CreateUpdateClient() = 0;
    virtual std::unique_ptr<ReviewClient> CreateReviewClient() = 0;
};

/// The platform's store services from now on; nullptr: none (desktop, browser). The caller keeps them
/// alive until it has called this again with nullptr.
void UseAppStoreServices(AppStoreServices* services);
AppStoreServices* CurrentAppStoreServices();

}  // namespace Container::Store
