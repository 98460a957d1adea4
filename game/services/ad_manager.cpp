/*
 * Keeps one handle per ad network and passes reward requests to the matching one. Awake publishes
 * this manager and collects networks, Start collects again and starts the coroutine that
 * initializes them, and OnDestroy withdraws it.
 */
#include "game/services/ad_manager.h"

namespace Container::Ads {

AdManager* AdManager::Instance() { return dynamic_cast<AdManager*>(eng::ResolveHandle(instance_)); }

void AdManager::Awake() {
    instance_ = id();
    Register();
}

void AdManager::Register() {
    for (eng::GameObject* g : eng::Engine::Current().SceneObjects()) {
        if (!g->activeInHierarchy()) continue;
        for (Adbase* ad : g->GetComponents<Adbase>()) {
            auto& slot = dic_advertiser[ad->Type()];
            // A filled slot is left alone, so the second pass from Start adds late networks
            // without replacing earlier ones.
            if (!slot) slot = eng::Handle<Adbase>(ad);
        }
    }
}

void AdManager::Start() {
    // Networks whose objects woke after this one (same scene, later root) join now.
    Register();
    StartCoroutine(CoInitialize(), "CoInitialize");
}

eng::Routine AdManager::CoInitialize() {
    co_await eng::Wait::NextFrame{};
    OnInitialize();
}

void AdManager::OnInitialize() {
    for (auto& [type, ad] : dic_advertiser)
        if (Adbase* a = ad.Get()) a->OnInitialize();
}

Adbase* AdManager::Network(Advertiser advertiser) const {
    auto it = dic_advertiser.find(advertiser);
    return it == dic_advertiser.end() ? nullptr : it->second.Get();
}

int AdManager::networkCount() const {
    int n = 0;
    // Counts only handles that still resolve; a destroyed network keeps its map entry.
    for (auto& [type, ad] : dic_advertiser) n += ad.IsValid();
    return n;
}

void AdManager::ShowRewardVideo(Advertiser advertiser, AdResult result) {
    if (Adbase* ad = Network(advertiser)) {
        ad->ShowRewardVideo(std::move(result));
        return;
    }
    eng::Log::Warning("AdManager: no ad network " + std::to_string(static_cast<int>(advertiser)) +
                      " is registered; the request fails");
    // The callback is moved away only on the branch that returns, so it is still intact here.
    if (result) result(AdResultType::Fail);
}

void AdManager::OnDestroy() {
    // Clears the entry only if it is this manager's own, so a newer one stays registered.
    if (instance_ == id()) instance_ = {};
}

}  // namespace Container::Ads
