#pragma once
// A fresh engine per test (fixed frame time of 1/8 s, exact in binary) with an object pool whose rings
// are made from small prefab templates built in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/services/effect_object.h"
#include "game/services/object_pool_service.h"
#include "game/services/object_pooling_manager.h"

/// Counts its hand-outs and records what the pool had done to its object by then.
class PoolTestSpawnCounter : public eng::ComponentT<PoolTestSpawnCounter>,
                             public Container::ObjectPooling::IPooledObject {
    SF_COMPONENT(PoolTestSpawnCounter)
  public:
    int spawns = 0;
    bool activeAtSpawn = false;
    eng::Vec3 positionAtSpawn{};
    void OnObjectSpawn() override {
        ++spawns;
        activeAtSpawn = gameObject()->activeInHierarchy();
        positionAtSpawn = transform().position();
    }
};

class PoolEngineTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.125f;
    using Pool = ObjectPoolingManager::Pool;

    void SetUp() override {
        eng::Log::ClearLines();
        Container::ObjectPooling::RegisterPoolTypes();
        eng::ComponentTypes::Register<PoolTestSpawnCounter>();
        eng::EngineDesc desc;
        desc.resourceDir = STONEFLICK_SOURCE_DIR "/resources";
        engine = std::make_unique<eng::Engine>(desc);
    }
    void TearDown() override { engine.reset(); }

    /// A dormant template named `name` carrying the given component types.
    eng::GameObject* Template(const std::string& name, const std::vector<std::string>& components) {
        std::string json = "{\"name\": \"" + name + "\", \"components\": [";
        for (size_t i = 0; i < components.size(); ++i)
            json += (i ? ", " : "") + std::string("{\"type\": \"") + components[i] + "\"}";
        json += "]}";
        std::string why;
        eng::GameObject* t = eng::Resources::PrefabFromJson(json, name, &why);
        EXPECT_NE(t, nullptr) << why;
        return t;
    }

    /// A manager with these rings; the rings are filled when it starts (at the next frame).
    ObjectPoolingManager* NewManager(std::vector<Pool> pools) {
        eng::GameObject* obj = eng::GameObject::Create("Pool");
        obj->SetActive(false);
        auto* m = obj->AddComponent<ObjectPoolingManager>();
        m->list_Pools = std::move(pools);
        obj->SetActive(true);
        return m;
    }

    void Frames(int n) { engine->RunFrames(n, kDt); }

    std::unique_ptr<eng::Engine> engine;
};
