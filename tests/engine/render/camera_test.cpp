// Camera matrices in the left-handed world and the screen <-> world helpers.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

constexpr glm::ivec2 kScreen{720, 1280};

TEST(Camera, LooksAlongPlusZWithPlusXOnTheRight) {
    eng::CameraDesc cam;  // at the origin, identity rotation
    const glm::vec3 ahead = eng::WorldToScreenPoint(cam, kScreen, {0, 0, 5});
    EXPECT_NEAR(ahead.x, 360, 0.5f);
    EXPECT_NEAR(ahead.y, 640, 0.5f);
    EXPECT_NEAR(ahead.z, 5, 1e-4f);
    EXPECT_GT(eng::WorldToScreenPoint(cam, kScreen, {1, 0, 5}).x, 360);
    EXPECT_GT(eng::WorldToScreenPoint(cam, kScreen, {0, 1, 5}).y, 640);  // pixel origin bottom-left
    EXPECT_LT(eng::WorldToScreenPoint(cam, kScreen, {0, 0, -5}).z, 0);   // behind
}

TEST(Camera, LookRotationPointsForwardWhereAsked) {
    const struct {
        glm::vec3 forward;
    } cases[] = {{{1, 0, 0}}, {{0, -1, 0.001f}}, {{0.3f, -0.8f, 0.5f}}, {{0, 0, -1}}, {{0, 1, 0}}};
    for (const auto& c : cases) {
        const glm::quat q = eng::LookRotation(c.forward);
        const glm::vec3 f = q * glm::vec3(0, 0, 1), r = q * glm::vec3(1, 0, 0), u = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(f, glm::normalize(c.forward)), 1.0f, 1e-4f);
        // Left-handed basis: up x forward = right.
        EXPECT_NEAR(glm::dot(glm::cross(u, f), r), 1.0f, 1e-4f);
    }
    // Turning to +x (positive yaw) puts the old +z on the left: +z is now at screen left.
    eng::CameraDesc cam;
    cam.rotation = eng::LookRotation({1, 0, 0});
    EXPECT_LT(eng::WorldToScreenPoint(cam, kScreen, {1, 0, 0.5f}).x, 360);
}

TEST(Camera, RayThroughAPixelHitsWhatShowsThere) {
    eng::CameraDesc cam;
    cam.position = {0, 10, -6};
    cam.rotation = eng::LookRotation(glm::vec3(0, 0, 0) - cam.position);
    for (const auto projection : {eng::Projection::Perspective, eng::Projection::Orthographic}) {
        cam.projection = projection;
        for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 0.5f, 1), glm::vec3(-3, 0, -1)}) {
            const glm::vec3 s = eng::WorldToScreenPoint(cam, kScreen, p);
            const eng::Ray ray = eng::ScreenPointToRay(cam, kScreen, glm::vec2(s));
            // The point lies on the ray: its distance from the ray line is ~0, and it is in front.
            const glm::vec3 d = p - ray.origin;
            const float along = glm::dot(d, ray.direction);
            EXPECT_GT(along, 0);
            EXPECT_NEAR(glm::length(d - ray.direction * along), 0.0f, 1e-3f);
        }
    }
}

TEST(Camera, OrthographicRaysAreParallel) {
    eng::CameraDesc cam;
    cam.projection = eng::Projection::Orthographic;
    cam.orthoSize = 4;
    const eng::Ray a = eng::ScreenPointToRay(cam, kScreen, {10, 10});
    const eng::Ray b = eng::ScreenPointToRay(cam, kScreen, {700, 1200});
    EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-6f);
    // Half the view height is orthoSize: the top edge pixel row sits at y = +4.
    EXPECT_NEAR(eng::ScreenPointToRay(cam, kScreen, {360, 1280}).origin.y, 4.0f, 1e-3f);
}

TEST(Camera, ViewportRectPlacesASecondCamera) {
    eng::CameraDesc cam;
    cam.viewport = {0.5f, 0.0f, 0.5f, 0.25f};
    EXPECT_EQ(eng::ViewportPixels(cam, kScreen), glm::ivec4(360, 0, 360, 320));
    // The centre of its view is the centre of its rect.
    const glm::vec3 s = eng::WorldToScreenPoint(cam, kScreen, {0, 0, 3});
    EXPECT_NEAR(s.x, 540, 0.5f);
    EXPECT_NEAR(s.y, 160, 0.5f);
}

}  // namespace
