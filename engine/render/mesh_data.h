#pragma once
// CPU-side triangle meshes and the procedural shapes of the game: box, bevelled cylinder (stones),
// plane, sphere and any lathed profile. Winding: for every triangle (a, b, c), (b - a) x (c - a)
// points out of the front face; the renderer keeps that a front face in the left-handed world.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace eng {

/// Vertex arrays of an indexed triangle list. normals and uvs are optional (empty) or one per position.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  ///< three per triangle

    [[nodiscard]] size_t TriangleCount() const { return indices.size() / 3; }
    /// Empty when the arrays fit together; otherwise what is wrong (sizes, an index out of range).
    [[nodiscard]] const char* Validate() const;
    /// Fills normals by averaging the faces around each vertex (used when a caller gives none).
    void ComputeNormals();
    /// Axis-aligned bounds of the positions.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
};

/// A box centred on the origin.
struct BoxDesc {
    glm::vec3 size{1, 1, 1};       ///< full extents in world units
    glm::vec4 sideUv{0, 0, 1, 1};  ///< uv rect (u0, v0, u1, v1) for the four side faces
    glm::vec4 topUv{0, 0, 1, 1};   ///< uv rect for the +y and -y faces
};
[[nodiscard]] MeshData MakeBox(const BoxDesc& desc = {});

/// A flat square on the xz plane facing +y, centred on the origin.
struct PlaneDesc {
    glm::vec2 size{1, 1};  ///< extents along x and z
    int subdivisions = 1;  ///< quads per side, >= 1
    glm::vec2 uvScale{1, 1};
};
[[nodiscard]] MeshData MakePlane(const PlaneDesc& desc = {});

struct SphereDesc {
    float radius = 0.5f;
    int segments = 32;  ///< around y, >= 3
    int rings = 16;     ///< pole to pole, >= 2
};
[[nodiscard]] MeshData MakeSphere(const SphereDesc& desc = {});

/// A cylinder on the y axis, centred on the origin, whose top and bottom edges are rounded with a
/// quarter-circle bevel: the flat round stones. bevel = 0 gives a plain cylinder with hard edges.
struct CylinderDesc {
    float radius = 0.5f;    ///< outer radius in world units
    float height = 0.2f;    ///< full height
    float bevel = 0.05f;    ///< bevel radius, clamped to [0, min(radius, height / 2)]
    float dome = 0.0f;      ///< extra height of the top and bottom centre over a flat face (a slight lens)
    int segments = 48;      ///< around the axis, >= 3
    int bevelSegments = 6;  ///< steps along each quarter round, >= 1
};
[[nodiscard]] MeshData MakeCylinder(const CylinderDesc& desc = {});

/// One point of a lathe profile: radius from the y axis, height, and the outward profile normal (r, y).
struct ProfilePoint {
    float radius = 0;
    float y = 0;
    glm::vec2 normal{1, 0};
};
/// Sweeps a profile (listed from top to bottom) around the y axis. Consecutive points are joined by a
/// band; repeat a point with another normal for a hard edge. v runs along the profile, u around.
[[nodiscard]] MeshData MakeLathe(const std::vector<ProfilePoint>& profile, int segments);

}  // namespace eng
