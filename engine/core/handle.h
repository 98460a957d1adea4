#pragma once
// Typed weak handles: slot index + generation. Index 0 is null. A handle to a destroyed object reads as
// absent, and a stale handle never reaches an object that later reuses its slot.
#include <cstdint>
#include <functional>
#include <type_traits>

namespace eng {

class Object;

struct HandleId {
    uint32_t index = 0;       ///< 1-based slot; 0 = null
    uint32_t generation = 0;  ///< generation of the slot when the handle was made
    bool IsNull() const { return index == 0; }
    friend bool operator==(const HandleId&, const HandleId&) = default;
};

/// Looks a handle up in the current engine context: the live object, or nullptr.
Object* ResolveHandle(HandleId id);

template <class T>
class Handle {
  public:
    using element_type = T;
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* p);  // defined in object.h (needs Object)
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& o) : id_(o.id()) {}

    /// A handle from a raw id, absent unless the object there is a T.
    static Handle FromId(HandleId id);

    /// The object for the current scope, or nullptr when destroyed. Never store the pointer.
    T* Get() const;
    T* operator->() const { return Get(); }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    HandleId id() const { return id_; }
    void Reset() { id_ = {}; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

  private:
    HandleId id_{};
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

}  // namespace eng

template <>
struct std::hash<eng::HandleId> {
    // Index and generation packed into 64 bits, then folded to size_t: shifting a size_t by 32 is
    // undefined where it is 32 bits wide (the browser build).
    size_t operator()(const eng::HandleId& h) const noexcept {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(h.index) << 32) | h.generation);
    }
};
