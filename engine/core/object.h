#pragma once
// Base of everything the engine can destroy and hand out weak handles to.
#include "engine/core/handle.h"

namespace eng {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId id() const { return id_; }
    /// False from the moment Destroy was called.
    bool IsAlive() const;

  private:
    HandleId id_{};
};

template <class T>
Handle<T>::Handle(const T* p) : id_(p ? static_cast<const Object*>(p)->id() : HandleId{}) {}

template <class T>
Handle<T> Handle<T>::FromId(HandleId id) {
    Handle h;
    if (dynamic_cast<T*>(ResolveHandle(id))) h.id_ = id;
    return h;
}

template <class T>
T* Handle<T>::Get() const {
    if (id_.index == 0) return nullptr;
    return static_cast<T*>(ResolveHandle(id_));
}

}  // namespace eng
