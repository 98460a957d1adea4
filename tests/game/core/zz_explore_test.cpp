/*
 * Prints how far flicks of growing length carry a stone, what impulses a struck stone receives,
 * and how much a stone left alone drifts. It states no expectations, so the printed numbers are
 * its result. The stones are destroyed after each length, so that the next flick starts from the
 * same places on a clear board.
 */
#include "play_table.h"

class ImpulseProbe : public eng::ComponentT<ImpulseProbe> {
    SF_COMPONENT(ImpulseProbe)
public:
    std::vector<float> impulses;
    // Records hits by another stone only; a contact with an object that has no Al, such as the
    // board, is left out.
    void OnCollisionEnter(const eng::Collision& c) override {
        if (c.gameObject->GetComponent<Al>()) impulses.push_back(c.impulseMagnitude());
    }
};

using Explore = PlayTableTest;

TEST_F(Explore, Numbers) {
    for (float len : {0.1f, 0.5f, 1.0f, 1.6f, 3.0f, 5.0f, 8.0f, 12.0f, 16.0f}) {
        Al* a = Stone(0, -4.5f);
        Frames(2);
        eng::Vec3 start = Pos(a);
        // tRest stays at -1 until the rest callback runs, which is how the wait and the printout
        // tell whether the stone came to rest.
        double t0 = engine->clock().time, tRest = -1;
        a->Shot(eng::Vec3(0, 0, 1) * len, [&] { tRest = engine->clock().time; });
        // measure on an endless board: move the surface? just report
        RunUntil([&] { return tRest >= 0 || Pos(a).y < -1; }, 8.0f);
        std::printf("len %5.1f: travel %6.2f  rest after %5.2f s  y %.2f\n", len, eng::Vector3::Distance(Pos(a), start) ,
                    tRest >= 0 ? tRest - t0 : -1.0, Pos(a).y);
        eng::DestroyImmediate(a->gameObject());
    }
    for (float len : {0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 5.0f, 16.0f, 33.0f}) {
        Al* a = Stone(0, -2.0f);
        Al* b = Stone(0, 0.0f);
        auto* pb = b->gameObject()->AddComponent<ImpulseProbe>();
        Frames(2);
        double tRest = -1, t0 = engine->clock().time;
        a->Shot(eng::Vec3(0, 0, 1) * len, [&] { tRest = engine->clock().time; });
        RunUntil([&] { return tRest >= 0; }, 8.0f);
        std::printf("hit len %5.1f: impulses", len);
        for (float i : pb->impulses) std::printf(" %.1f", i);
        std::printf("  a at z %.2f y %.2f, b at z %.2f y %.2f, drag a %.1f rest %.2f particles %zu\n", Pos(a).z, Pos(a).y, Pos(b).z, Pos(b).y,
                    Body(a)->drag, tRest - t0, services.particles.size());
        services.particles.clear();
        eng::DestroyImmediate(a->gameObject());
        eng::DestroyImmediate(b->gameObject());
    }
    Al* c = Stone(1, 1);
    Frames(2);
    eng::Vec3 p0 = Pos(c);
    // At 60 frames a second these are the ten seconds named in the printout.
    Frames(600);
    std::printf("rest 10 s: moved %.5f y %.4f sleeping %d\n", eng::Vector3::Distance(p0, Pos(c)), Pos(c).y, Body(c)->IsSleeping());
}
