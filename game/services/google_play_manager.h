#pragma once
// A small front for the app store: the in-app update that boot runs on Android, the in-app review that
// the lobby offers, and the app's store page. Where the platform has no store services the update has
// nothing to do and the review opens the store page.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "game/services/google_play_config.h"
#include "game/services/google_play_store.h"

class GooglePlayManager : public eng::ComponentT<GooglePlayManager> {
    SF_COMPONENT(GooglePlayManager)
  public:
    /// The app's store page.
    static inline const std::string REVIEW_URL = Container::Store::kReviewUrl;

    /// The registered manager, or nullptr.
    static GooglePlayManager* Instance();

    /// Asks the store whether an update exists and runs the immediate update flow with the answer.
    /// Every failure is logged; the task always completes normally, so boot goes on.
    eng::Routine UpdateApp();
    /// Starts the in-app review flow; the store page when the flow cannot be shown.
    void LaunchReview();
    /// Opens REVIEW_URL with the system's URL handler.
    void OpenUrl();

    void Awake() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<Container::Store::AppUpdateClient> updateClient_;
    std::unique_ptr<Container::Store::ReviewClient> reviewClient_;
    static inline eng::HandleId instance_{};
};
