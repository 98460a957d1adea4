#include "game/core/fall_fade.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/core/al.h"

void FallFade::Begin() {
    eng::RenderSystem* rs = eng::RenderSystem::Find();
    for (eng::MeshRenderer* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        const std::string twin = mr->materialName + kFadeSuffix;
        if (rs && !mr->materialName.empty() && !rs->FindMaterial(twin).IsNull()) mr->materialName = twin;
        // Its shadow would stay behind on the board's edge as the stone goes.
        mr->castShadows = false;
        parts_.push_back({eng::Handle<eng::MeshRenderer>(mr), mr->color});
    }
    t_ = 0;
}

void FallFade::LateUpdate() {
    if (t_ >= seconds) return;
    if (t_ < 0) {
        const Al* al = gameObject()->GetComponent<Al>();
        if (!al || !al->m_bIsDie) return;
        Begin();
    }
    t_ += eng::Time::deltaTime();
    const float left = 1.0f - std::clamp(t_ / std::max(seconds, 1e-3f), 0.0f, 1.0f);
    for (const Part& p : parts_) {
        eng::MeshRenderer* mr = p.mesh.Get();
        if (!mr) continue;
        // Darker as it goes, as a stone sinking out of the lamp's light would.
        const float shade = 0.35f + 0.65f * left;
        mr->color = eng::Color(p.color.r * shade, p.color.g * shade, p.color.b * shade, p.color.a * left);
        if (left <= 0) mr->SetEnabled(false);
    }
}
