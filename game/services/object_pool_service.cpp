#include "game/services/object_pool_service.h"

#include "engine/render/particle_system.h"
#include "game/services/effect_object.h"
#include "game/services/object_pooling_manager.h"

namespace Container::ObjectPooling {

void RegisterPoolTypes() {
    eng::ComponentTypes::Register<ObjectPoolingManager>();
    eng::ComponentTypes::Register<EffectObject>();
    // The hit effect's template is made of particle systems.
    eng::ComponentTypes::Register<eng::ParticleSystem>();
}

eng::GameObject* BuildObjectPool(const ObjectPoolDesc& desc, eng::Transform* parent) {
    // The template's components are looked up by name.
    RegisterPoolTypes();
    eng::GameObject* obj = eng::GameObject::Create("ObjectPoolingManager", parent);
    obj->SetActive(false);  // nothing wakes half-configured when built outside a scene load
    auto* manager = obj->AddComponent<ObjectPoolingManager>();
    manager->list_Pools.push_back({.tag = "Hitparticle",
                                   .prefab = eng::Resources::LoadPrefab(desc.hitParticlePrefab),
                                   .size = desc.hitParticleCount});
    obj->SetActive(true);
    return obj;
}

}  // namespace Container::ObjectPooling
