// The pooled hit effect: on for half a second of game time after a hand-out, and the "Hitparticle" ring
// as the service scene builds it.
#include <gtest/gtest.h>

#include "game/core/service_hooks.h"
#include "pool_fixture.h"

namespace {

class PoolEffectTest : public PoolEngineTest {
  protected:
    void SetUp() override {
        PoolEngineTest::SetUp();
        manager =
            NewManager({{.tag = "Hitparticle", .prefab = Template("Hit", {"EffectObject"}), .size = 2}});
        Frames(1);
    }
    eng::GameObject* Spawn(const eng::Vec3& at = {0, 0, 0}) {
        return manager->SpawnFromPool("Hitparticle", at, eng::Rotation::identity);
    }
    ObjectPoolingManager* manager = nullptr;
};

TEST_F(PoolEffectTest, SwitchesItselfOffHalfASecondAfterAHandOut) {
    eng::GameObject* fx = Spawn();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeSelf());
    Frames(3);  // 0.375 s
    EXPECT_TRUE(fx->activeSelf());
    Frames(1);  // 0.5 s
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(fx->transform().parent(), &manager->transform()) << "a spent copy stays in the pool";

    eng::GameObject* again = Spawn();
    eng::GameObject* third = Spawn();
    EXPECT_NE(again, fx);
    EXPECT_EQ(third, fx) << "the spent copy comes round again";
    EXPECT_TRUE(fx->activeSelf());
    Frames(4);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(PoolEffectTest, ACopyHandedOutTwiceGoesOffHalfASecondAfterTheFirstHandOut) {
    ObjectPoolingManager* single =
        NewManager({{.tag = "One", .prefab = Template("One", {"EffectObject"}), .size = 1}});
    Frames(1);
    eng::GameObject* fx = single->SpawnFromPool("One", {1, 0, 0}, eng::Rotation::identity);
    Frames(2);  // 0.25 s
    EXPECT_EQ(single->SpawnFromPool("One", {4, 0, 2}, eng::Rotation::identity), fx);
    EXPECT_NEAR(eng::Vector3::Distance(fx->transform().position(), {4, 0, 2}), 0.0f, 1e-6f)
        << "moved to the second place";
    Frames(1);
    EXPECT_TRUE(fx->activeSelf());
    Frames(1);  // 0.5 s after the first hand-out
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(engine->liveRoutineCount(), 0) << "switching off ended the second hand-out's routine too";
    fx->SetActive(true);  // shown again by hand: no routine is left to switch it off
    Frames(6);
    EXPECT_TRUE(fx->activeSelf());
}

TEST_F(PoolEffectTest, StaysOnWhileTheGameIsPaused) {
    eng::GameObject* fx = Spawn();
    Frames(2);
    eng::Time::SetTimeScale(0.0f);
    Frames(40);
    EXPECT_TRUE(fx->activeSelf());
    eng::Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_TRUE(fx->activeSelf());
    Frames(1);
    EXPECT_FALSE(fx->activeSelf());
}

using PoolHitparticleTest = PoolEngineTest;

TEST_F(PoolHitparticleTest, TheBuiltPoolHoldsTheHitEffectRing) {
    eng::GameObject* obj = Container::ObjectPooling::BuildObjectPool();
    auto* m = obj->GetComponent<ObjectPoolingManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(ObjectPoolingManager::Instance, m);
    Frames(1);
    ASSERT_EQ(m->dic_pool.count("Hitparticle"), 1u);
    EXPECT_EQ(m->dic_pool.at("Hitparticle").Count(), 10u);
    for (const auto& c : m->dic_pool.at("Hitparticle").Items()) {
        ASSERT_TRUE(c.IsValid());
        EXPECT_NE(c->GetComponent<EffectObject>(), nullptr);
        EXPECT_FALSE(c->activeSelf());
        for (const auto* p : c->GetComponentsInChildren<eng::ParticleSystem>(true))
            EXPECT_FALSE(p->playOnEnable) << "the pool switches a copy on before it moves it";
    }
    EXPECT_TRUE(eng::Log::Lines().empty()) << eng::Log::Lines().front().text;
}

// Particles near a point: the burst must come from where the effect was placed, not where it was before.
// The template spreads its births over a third of a unit around the struck stone.
constexpr float kBurstRadius = 0.5f;
int ParticlesNear(const eng::ParticleSystem& system, const eng::Vec3& at, float radius) {
    int n = 0;
    if (const eng::ParticleEmitter* e = system.Emitter())
        for (const eng::Particle& p : e->Particles()) n += eng::Vector3::Distance(p.position, at) <= radius;
    return n;
}

TEST_F(PoolHitparticleTest, EachHandOutBurstsDustAndSparksWhereTheEffectNowStands) {
    auto* m = Container::ObjectPooling::BuildObjectPool({.hitParticleCount = 1})
                  ->GetComponent<ObjectPoolingManager>();
    Frames(1);
    const eng::Vec3 first{2.0f, 0.1f, -1.0f}, second{-3.0f, 0.1f, 2.0f};
    eng::GameObject* fx = m->SpawnFromPool("Hitparticle", first, eng::Rotation::identity);
    ASSERT_NE(fx, nullptr);
    const auto systems = fx->GetComponentsInChildren<eng::ParticleSystem>(true);
    ASSERT_EQ(systems.size(), 2u) << "dust and sparks";
    for (const auto* s : systems) {
        EXPECT_GT(s->ParticleCount(), 0);
        EXPECT_EQ(ParticlesNear(*s, first, kBurstRadius), s->ParticleCount());
    }
    EXPECT_GT(systems[0]->ParticleCount(), systems[1]->ParticleCount()) << "a few sparks in more dust";

    Frames(2);
    ASSERT_EQ(m->SpawnFromPool("Hitparticle", second, eng::Rotation::identity), fx);
    for (const auto* s : systems)
        EXPECT_EQ(ParticlesNear(*s, second, kBurstRadius), s->burst) << "a new burst at the new place";
}

TEST_F(PoolHitparticleTest, TheBurstFitsTheHalfSecondAndNothingIsLeftForTheNextHandOut) {
    auto* m = Container::ObjectPooling::BuildObjectPool({.hitParticleCount = 1})
                  ->GetComponent<ObjectPoolingManager>();
    Frames(1);
    eng::GameObject* fx = m->SpawnFromPool("Hitparticle", {0, 0, 0}, eng::Rotation::identity);
    const auto systems = fx->GetComponentsInChildren<eng::ParticleSystem>(true);
    Frames(3);
    EXPECT_GT(systems[0]->ParticleCount(), 0) << "the dust still shows just before the effect ends";
    Frames(1);
    ASSERT_FALSE(fx->activeSelf());
    for (const auto* s : systems) EXPECT_EQ(s->ParticleCount(), 0);

    // Handed out twice: the second burst is cut short with the effect and must not come back later.
    fx = m->SpawnFromPool("Hitparticle", {0, 0, 0}, eng::Rotation::identity);
    Frames(2);
    m->SpawnFromPool("Hitparticle", {1, 0, 0}, eng::Rotation::identity);
    Frames(2);
    ASSERT_FALSE(fx->activeSelf());
    for (const auto* s : systems) EXPECT_EQ(s->ParticleCount(), 0);
    m->SpawnFromPool("Hitparticle", {5, 0, 5}, eng::Rotation::identity);
    for (const auto* s : systems) EXPECT_EQ(ParticlesNear(*s, {5, 0, 5}, kBurstRadius), s->ParticleCount());
}

TEST_F(PoolHitparticleTest, FillsItsRingsOnceItsSceneHasLoaded) {
    eng::SceneManager::Register("PoolScene",
                                [](eng::Scene&) { Container::ObjectPooling::BuildObjectPool(); });
    eng::AsyncOp load = eng::SceneManager::LoadSceneAsync("PoolScene");
    ASSERT_TRUE(engine->RunUntil([&] { return load->isDone(); }, 5.0f, kDt));
    ASSERT_NE(ObjectPoolingManager::Instance, nullptr);
    Frames(1);
    eng::GameObject* fx =
        ObjectPoolingManager::Instance->SpawnFromPool("Hitparticle", {0, 0, 0}, eng::Rotation::identity);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->sceneId(), eng::SceneManager::GetSceneByName("PoolScene").id)
        << "copies live in the pool's scene";
}

TEST_F(PoolHitparticleTest, AStoneHitReachesThePoolThroughThePlayCoreHook) {
    eng::GameObject* obj = Container::ObjectPooling::BuildObjectPool({.hitParticleCount = 2});
    auto* m = obj->GetComponent<ObjectPoolingManager>();
    Frames(1);
    const auto ring = m->dic_pool.at("Hitparticle").Items();

    CoreServiceHooks::Get().SpawnHitParticle({0.5f, 0.1f, -1.0f}, eng::Rotation::Euler({0, 45, 0}));
    ASSERT_TRUE(ring[0]->activeSelf());
    EXPECT_NEAR(eng::Vector3::Distance(ring[0]->transform().position(), {0.5f, 0.1f, -1.0f}), 0.0f, 1e-5f);
    EXPECT_FALSE(ring[1]->activeSelf());
    Frames(4);
    EXPECT_FALSE(ring[0]->activeSelf());
}

TEST_F(PoolHitparticleTest, WithoutThePoolTheHookDoesNothing) {
    ASSERT_EQ(ObjectPoolingManager::Instance, nullptr);
    CoreServiceHooks::Get().SpawnHitParticle({0, 0, 0}, eng::Rotation::identity);
    EXPECT_TRUE(eng::Log::Lines().empty());
}

}  // namespace
