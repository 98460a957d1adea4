#pragma once
// Small finger ids, as phones give them: the lowest free number, reused once the finger is lifted.
#include <cstdint>

namespace eng {

class FingerIds {
  public:
    static constexpr int kMax = 64;  ///< ids 0..63
    /// The lowest free id, or -1 when all are taken.
    int Acquire() {
        for (int i = 0; i < kMax; ++i)
            if (!(used_ & (uint64_t{1} << i))) {
                used_ |= uint64_t{1} << i;
                return i;
            }
        return -1;
    }
    void Release(int id) {
        if (id >= 0 && id < kMax) used_ &= ~(uint64_t{1} << id);
    }
    void ReleaseAll() { used_ = 0; }
    [[nodiscard]] bool InUse(int id) const { return id >= 0 && id < kMax && (used_ & (uint64_t{1} << id)); }

  private:
    uint64_t used_ = 0;
};

}  // namespace eng
