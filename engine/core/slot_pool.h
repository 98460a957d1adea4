#pragma once
// Slots with a generation each, behind every handle of the engine: objects and components, GPU
// resources, audio clips and sources. Handle index i names slot i - 1, so index 0 is always null. Freeing
// a slot moves its generation on, so a stale handle never reaches a value that later reuses the slot.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

/// `H` is a handle type with `index` and `generation` (uint32_t) that aggregate-initialises from them.
template <class T, class H>
class SlotPool {
  public:
    /// Stores the value in a free slot (or a new one) and returns its handle.
    H Add(T value) {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[slot].value = std::move(value);
        ++live_;
        return H{slot + 1, slots_[slot].generation};
    }

    /// The value the handle names, or nullptr for a null, freed or stale handle.
    [[nodiscard]] T* Get(H h) {
        if (h.index == 0 || h.index > slots_.size()) return nullptr;
        Slot& s = slots_[h.index - 1];
        return s.value && s.generation == h.generation ? &*s.value : nullptr;
    }
    [[nodiscard]] const T* Get(H h) const { return const_cast<SlotPool*>(this)->Get(h); }

    /// Frees the handle's slot (its value moved to `removed` when given). False for a stale handle.
    bool Remove(H h, T* removed = nullptr) {
        T* v = Get(h);
        if (v == nullptr) return false;
        if (removed != nullptr) *removed = std::move(*v);
        Slot& s = slots_[h.index - 1];
        s.value.reset();
        ++s.generation;
        if (s.generation == 0) s.generation = 1;  // 0 never names a live slot
        free_.push_back(h.index - 1);
        --live_;
        return true;
    }

    /// f(handle, value) for every live slot, in slot order.
    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) f(H{i + 1, slots_[i].generation}, *slots_[i].value);
    }

    /// Live values.
    size_t live() const { return live_; }
    /// Slots ever allocated (live plus free); grows only when more values live at once.
    size_t capacity() const { return slots_.size(); }

  private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace eng
