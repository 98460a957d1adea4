#pragma once
// Typed handles to renderer resources: slot index + generation, index 0 meaning "none". A handle to a
// destroyed resource stays invalid even after its slot is reused, because the generation moved on.
#include <cstdint>

namespace eng {

template <class Tag>
struct GpuHandle {
    uint32_t index = 0;       ///< 1-based slot; 0 = null
    uint32_t generation = 0;  ///< must match the slot's generation to be valid

    [[nodiscard]] bool IsNull() const { return index == 0; }
    /// Field list, so components holding a handle clone it with their other fields.
    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("generation", generation);
    }
    explicit operator bool() const { return index != 0; }
    bool operator==(const GpuHandle&) const = default;
};

struct MeshTag;
struct TextureTag;
struct MaterialTag;
struct RenderTextureTag;

using MeshHandle = GpuHandle<MeshTag>;
using TextureHandle = GpuHandle<TextureTag>;
using MaterialHandle = GpuHandle<MaterialTag>;
using RenderTextureHandle = GpuHandle<RenderTextureTag>;

}  // namespace eng
