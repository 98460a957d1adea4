/*
 * Computes the camera's pose from the pivot's position, then turns the pivot to match.
 */
#include "game/camera/orbit_motion.h"

namespace Common::Orbit {

void Place(eng::Transform& camera, eng::Transform& pivot, float pitch, float yaw, float distance) {
    const eng::Quat view = eng::Rotation::Euler(pitch, yaw, 0);
    camera.SetPosition(pivot.position() + view * eng::Vec3(0, 0, -distance));
    camera.SetRotation(view);
    // Read after SetRotation, so the pivot takes the new yaw.
    const eng::Vec3 e = camera.eulerAngles();
    pivot.SetEulerAngles({0, e.y, e.z});
}

}  // namespace Common::Orbit
