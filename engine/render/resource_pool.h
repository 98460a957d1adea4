#pragma once
// Slots with generations behind the renderer's typed handles.
#include <cstdint>
#include <vector>

#include "engine/render/gpu_handle.h"

namespace eng::render_detail {

template <class T, class Tag>
class ResourcePool {
  public:
    using Handle = GpuHandle<Tag>;

    Handle Add(T value) {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[slot].value = std::move(value);
        slots_[slot].used = true;
        return {slot + 1, slots_[slot].generation};
    }

    [[nodiscard]] T* Get(Handle h) {
        if (h.index == 0 || h.index > slots_.size()) return nullptr;
        Slot& s = slots_[h.index - 1];
        return s.used && s.generation == h.generation ? &s.value : nullptr;
    }
    [[nodiscard]] const T* Get(Handle h) const { return const_cast<ResourcePool*>(this)->Get(h); }

    /// Frees the slot; the next handle from it gets a new generation. False for a stale handle.
    bool Remove(Handle h, T* removed = nullptr) {
        T* v = Get(h);
        if (v == nullptr) return false;
        if (removed != nullptr) *removed = std::move(*v);
        Slot& s = slots_[h.index - 1];
        s.value = T{};
        s.used = false;
        ++s.generation;
        if (s.generation == 0) s.generation = 1;  // 0 never names a live slot
        free_.push_back(h.index - 1);
        return true;
    }

    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].used) f(Handle{i + 1, slots_[i].generation}, slots_[i].value);
        }
    }

  private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool used = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace eng::render_detail
