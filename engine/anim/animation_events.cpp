#include "engine/anim/animation_events.h"

#include <map>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {
namespace AnimationEvents {
namespace {
// Filled once at start-up, like ComponentTypes; read-only while frames run.
std::map<std::string, std::vector<std::function<bool(Component&)>>>& Handlers() {
    static std::map<std::string, std::vector<std::function<bool(Component&)>>> h;
    return h;
}
}  // namespace

void RegisterHandler(const std::string& name, std::function<bool(Component&)> call) {
    Handlers()[name].push_back(std::move(call));
}

int Dispatch(GameObject& object, const std::string& name) {
    // Handles first: a handler may add or destroy components.
    std::vector<Handle<Component>> comps;
    for (const auto& c : object.components())
        if (c->IsAlive() && c->isActiveAndEnabled()) comps.emplace_back(c.get());
    const auto it = Handlers().find(name);
    int calls = 0;
    for (const auto& h : comps) {
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(h.Get())) {
            r->OnAnimationEvent(name);
            ++calls;
        }
        if (it == Handlers().end()) continue;
        for (const auto& call : it->second)
            if (Component* c = h.Get(); c && call(*c)) ++calls;
    }
    return calls;
}

}  // namespace AnimationEvents
}  // namespace eng
