#pragma once
// The ad front: one Adbase per network, found on the active objects of the loaded scenes when the
// manager is created (the first found for a network wins), initialized one frame after it starts.
#include <map>

#include "engine/core/core.h"
#include "game/services/ad_base.h"

namespace Container::Ads {

class AdManager : public eng::ComponentT<AdManager> {
    SF_COMPONENT(AdManager)
  public:
    /// The registered manager, or nullptr.
    static AdManager* Instance();

    /// Forwards to the network's ShowRewardVideo. A network with no implementation answers Fail at once
    /// (logged), so every caller hears back.
    void ShowRewardVideo(Advertiser advertiser, AdResult result);
    /// OnInitialize of every registered network.
    void OnInitialize();

    /// The registered network, or nullptr.
    [[nodiscard]] Adbase* Network(Advertiser advertiser) const;
    [[nodiscard]] int networkCount() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Register();
    eng::Routine CoInitialize();

    std::map<Advertiser, eng::Handle<Adbase>> dic_advertiser;
    static inline eng::HandleId instance_{};
};

}  // namespace Container::Ads
