// GetPositionAndRotation keeps its last answer while nothing it depends on changed: it must give what
// position() and rotation() give, bit for bit, after any change anywhere up the chain.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "test_support.h"

using namespace eng;

namespace {

// Changes one thing at a time in a chain of three transforms and after each change asks the leaf
// for its world pose in two ways: together through GetPositionAndRotation, and separately through
// position() and rotation(). The cases run in table order on the same objects, so each starts from
// what the earlier ones left. The answers are compared as raw bytes, so a difference in the last
// bit, or between 0 and -0, fails.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct TransformTest : ::testing::Test, EngineFixture {};

TEST_F(TransformTest, PositionAndRotationTogetherFollowEveryChangeUpTheChain) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    GameObject* other = GameObject::Create("other");
    root->transform().localPosition = Vec3(1, 2, 3);
    root->transform().localRotation = Rotation::Euler({0, 30, 0});
    mid->transform().localPosition = Vec3(0.5f, 0, -2);
    mid->transform().localScale = Vec3(2, 1, 0.5f);
    leaf->transform().localPosition = Vec3(0.1f, 0.2f, 0.3f);
    leaf->transform().localRotation = Rotation::Euler({10, 0, 5});
    Transform& t = leaf->transform();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: moving `other` reaches the leaf only after the case that puts the leaf
    // under it, and the last case brings the leaf back under `mid`.
    const Case cases[] = {
        {"nothing", [] {}},
        {"own position", [&] { t.localPosition.x += 0.25f; }},
        {"own rotation",
         [&] {
             t.localRotation = Rotation::Euler({0, 0, 90});
         }},
        {"own scale (no effect)", [&] { t.localScale = Vec3(3); }},
        {"parent's position", [&] { mid->transform().localPosition.y = 4; }},
        {"parent's scale", [&] { mid->transform().localScale = Vec3(1, 3, 1); }},
        {"grandparent's rotation",
         [&] {
             root->transform().localRotation = Rotation::Euler({45, 0, 0});
         }},
        {"grandparent's position", [&] { root->transform().localPosition = Vec3(-7, 0, 0); }},
        {"the same values written again", [&] { root->transform().localPosition = Vec3(-7, 0, 0); }},
        {"a new parent", [&] { leaf->transform().SetParent(&other->transform(), false); }},
        {"the new parent moved", [&] { other->transform().localPosition = Vec3(0, 9, 0); }},
        {"no parent", [&] { leaf->transform().SetParent(nullptr, false); }},
        {"back under the old one", [&] { leaf->transform().SetParent(&mid->transform(), true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The second pass asks again with nothing changed in between, so the kept answer is
        // checked as well as the one just worked out.
        for (int twice = 0; twice < 2; ++twice) {
            Vec3 p;
            Quat q;
            t.GetPositionAndRotation(p, q);
            EXPECT_TRUE(SameBits(p, t.position()));
            EXPECT_TRUE(SameBits(q, t.rotation()));
        }
    }
}

}  // namespace
