#pragma once
// Stone templates are data a person edits: values that would break play (a stone of no size, a
// collider a kilometre wide, a bounce that gains energy) fail the load with the key named, like a
// wrong JSON type does. The tuning record's values are not judged here: a stone pulls them into their
// ranges itself (Al::Awake).
#include <string>

#include "engine/core/core.h"

/// Sizes of a stone's parts (world units) and of its scale factors that play can stand.
struct StoneLimits {
    static constexpr float kMinSize = 0.01f, kMaxSize = 100.0f;
    static constexpr float kMinScale = 0.001f, kMaxScale = 1000.0f;
    static constexpr float kMaxOffset = 10000.0f;
    static constexpr float kMaxFriction = 100.0f, kMaxAngularDrag = 100.0f;
};

/// What in the prefab tree `root` (loaded from `path`) would break play, as "<path>/<object>.<key>: why";
/// empty when nothing does.
std::string StonePrefabProblem(const eng::GameObject& root, const std::string& path);

/// Resources::LoadPrefab for a stone template; absent, with a load error naming the key, when the
/// template would break play.
eng::GameObject* LoadStonePrefab(const std::string& path);
