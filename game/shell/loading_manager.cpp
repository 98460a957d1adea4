#include "game/shell/loading_manager.h"

#include <functional>

namespace Container::Loading {

void LoadingManager::Awake() {
    Instance = this;
    // "Active" by the own flags up to this object: while a scene wakes, a parent's Awake runs before
    // its children are marked active, so the hierarchy flag cannot tell yet.
    std::function<void(eng::GameObject&)> collect = [&](eng::GameObject& g) {
        if (!g.activeSelf()) return;
        for (Loading* loading : g.GetComponents<Loading>()) dic_loading.try_emplace(loading->Type(), loading);
        for (int i = 0; i < g.transform().childCount(); ++i) collect(g.transform().GetChild(i)->gameObject());
    };
    collect(*gameObject());
}

void LoadingManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Loading* LoadingManager::GetLoading(LoadingType type) const {
    const auto it = dic_loading.find(type);
    return it == dic_loading.end() ? nullptr : it->second.Get();
}

Loading* LoadingManager::ShowLoading(LoadingType type, eng::AsyncOp operation) {
    Loading* loading = GetLoading(type);
    if (!loading) {
        eng::Log::Warning("Dose not exist " + ToString(type) + " loding");
        return nullptr;
    }
    loading->ShowLoading(std::move(operation));
    return loading;
}

void LoadingManager::HideLoading() {
    // Handles first: hiding may run code that shows or hides another overlay.
    std::vector<eng::Handle<Loading>> all;
    for (const auto& [type, loading] : dic_loading) all.push_back(loading);
    for (const auto& h : all)
        if (Loading* loading = h.Get()) loading->HideLoading();
}

void LoadingManager::HideLoading(Loading* loading) {
    if (!loading) return;
    for (const auto& [type, registered] : dic_loading)
        if (registered.Get() == loading) {
            loading->HideLoading();
            return;
        }
}

}  // namespace Container::Loading
