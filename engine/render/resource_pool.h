#pragma once
// The renderer's resources live in the engine's slot pool, one per kind, behind its typed handles.
#include "engine/core/slot_pool.h"
#include "engine/render/gpu_handle.h"

namespace eng::render_detail {

template <class T, class Tag>
using ResourcePool = SlotPool<T, GpuHandle<Tag>>;

}  // namespace eng::render_detail
