#pragma once
// Field lists: a component or record lists its configurable fields once,
//   template <class V> void Fields(V& v) { v("mass", mass); v("target", target); }
// and the same list serves cloning, JSON loading (prefabs, records) and the state dump.
#include <concepts>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

namespace detail {
struct AnyFieldVisitor {
    template <class F>
    void operator()(const char*, F&) {}
};
}  // namespace detail

template <class T>
concept HasFields = requires(T& t, detail::AnyFieldVisitor& v) {
    t.Fields(v);
};

/// Calls t.Fields(v) when T has a field list; nothing otherwise.
template <class T, class V>
void VisitFields(T& t, V& v) {
    if constexpr (HasFields<T>) t.Fields(v);
}

/// Old id -> new id, for handles that point inside a cloned tree.
using HandleRemap = std::unordered_map<HandleId, HandleId>;

template <class F>
void RemapHandles(F& f, const HandleRemap& map);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

struct RemapVisitor {
    const HandleRemap& map;
    template <class F>
    void operator()(const char*, F& f) {
        RemapHandles(f, map);
    }
};
}  // namespace detail

template <class F>
void RemapHandles(F& f, const HandleRemap& map) {
    if constexpr (IsHandle<F>::value) {
        auto it = map.find(f.id());
        if (it != map.end()) f = F::FromId(it->second);
    } else if constexpr (detail::IsVector<F>::value) {
        for (auto& e : f) RemapHandles(e, map);
    } else if constexpr (HasFields<F>) {
        detail::RemapVisitor v{map};
        f.Fields(v);
    }
}

namespace detail {
struct CollectVisitor {
    std::vector<const void*>& out;
    template <class F>
    void operator()(const char*, F& f) {
        out.push_back(&f);
    }
};
struct AssignVisitor {
    const std::vector<const void*>& in;
    const HandleRemap& map;
    size_t i = 0;
    template <class F>
    void operator()(const char*, F& f) {
        f = *static_cast<const F*>(in[i++]);
        RemapHandles(f, map);
    }
};
}  // namespace detail

/// Copies every listed field of `src` into `dst` (same type), then remaps handles into the copy.
template <class T>
void CopyFields(const T& src, T& dst, const HandleRemap& map) {
    std::vector<const void*> ptrs;
    detail::CollectVisitor collect{ptrs};
    VisitFields(const_cast<T&>(src), collect);
    detail::AssignVisitor assign{ptrs, map};
    VisitFields(dst, assign);
}

}  // namespace eng
