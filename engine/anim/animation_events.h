#pragma once
// Clip events call methods of the components on the animated object, by name. A component takes them
// either by deriving from AnimationEventReceiver (every event, by name), or by registering a method
// once at start-up:
//   AnimationEvents::Register<Popup>("OnShown", &Popup::OnShown);
#include <functional>
#include <string>

namespace eng {

class Component;
class GameObject;

struct AnimationEventReceiver {
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

namespace AnimationEvents {
/// A caller for events called `name`: returns true when it handled the component (it was its type).
void RegisterHandler(const std::string& name, std::function<bool(Component&)> call);
/// Events called `name` call `method` on every T of the animated object.
template <class T>
void Register(const std::string& name, void (T::*method)()) {
    RegisterHandler(name, [method](Component& c) {
        T* t = dynamic_cast<T*>(&c);
        if (t) (t->*method)();
        return t != nullptr;
    });
}
/// Calls everything on the object's active components that takes `name`; returns how many calls.
int Dispatch(GameObject& object, const std::string& name);
}  // namespace AnimationEvents

}  // namespace eng
