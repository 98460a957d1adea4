#pragma once
// The registration point of the analytics service in the persistent scene. The events themselves are
// logged by the screens that cause them (Container::Firebase::Analytics).
#include "engine/core/core.h"

namespace Container::Firebase {

class FirebaseManager : public eng::ComponentT<FirebaseManager> {
    SF_COMPONENT(FirebaseManager)
  public:
    /// The registered manager, or nullptr.
    static FirebaseManager* Instance();

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline eng::HandleId instance_{};
};

}  // namespace Container::Firebase
