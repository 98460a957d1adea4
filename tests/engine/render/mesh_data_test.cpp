// Procedural meshes: consistent arrays, outward winding, closed shapes with the right volume.
#include "engine/render/mesh_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>

namespace {

// Builds each procedural shape and checks it by geometry instead of against stored vertices. Every
// ShapeCase goes through two tests: one compares each triangle's winding with its normals, the
// other compares the enclosed volume, or the area of an open shape, with a value from a formula.
// The remaining tests pin down the cylinder's bevel and dome, the messages of Validate and the
// direction of computed normals.
constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: positive when every face winds outwards.
float SignedVolume(const eng::MeshData& m) {
    // Each triangle spans a tetrahedron with the origin, of signed volume a . (b x c) / 6. On a
    // closed mesh the parts outside the shape cancel, so the origin may lie anywhere; on an open
    // mesh the sum means nothing.
    double v = 0;
    // Written as t + 2 < size because size - 2 would wrap round to a huge number for an empty
    // index list.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct ShapeCase {
    std::string name;
    // Called inside each test, so a mesh is built when its case runs, not when the suite is
    // registered.
    std::function<eng::MeshData()> make;
    bool closed;  // closed: `measure` is the enclosed volume; open: the surface area
    float measure;
    float tolerance;  // relative
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, ArraysFitAndFacesPointOutwards) {
    const eng::MeshData m = GetParam().make();
    EXPECT_STREQ(m.Validate(), "");
    // Fatal, unlike the check above, because the loop below indexes the normals by position index.
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    int against = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
        const glm::vec3 face =
            glm::cross(m.positions[i1] - m.positions[i0], m.positions[i2] - m.positions[i0]);
        if (glm::length(face) < 1e-9f) continue;  // a degenerate sliver at a pole
        // On a curved shape the three corner normals differ, so their sum stands for the whole
        // face. Only the sign of the dot product counts, so neither vector is normalised.
        const glm::vec3 n = m.normals[i0] + m.normals[i1] + m.normals[i2];
        if (glm::dot(face, n) <= 0) ++against;
    }
    EXPECT_EQ(against, 0) << "triangles wound against their normals";
    for (const auto& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST_P(ShapeTest, EnclosesItsVolumeOrCoversItsArea) {
    const ShapeCase& c = GetParam();
    const eng::MeshData m = c.make();
    if (c.closed) {
        // The tolerance is relative: for the sphere, 4.19 * 0.01 allows an error of about 0.042.
        EXPECT_NEAR(SignedVolume(m), c.measure, c.measure * c.tolerance);
    } else {
        float area = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]];
            area += 0.5f * glm::length(glm::cross(b - a, m.positions[m.indices[t + 2]] - a));
        }
        EXPECT_NEAR(area, c.measure, c.measure * c.tolerance);
    }
}

// Volume of a bevelled cylinder: the solid of revolution of a rounded rectangle (Pappus).
float BevelledCylinderVolume(float r, float h, float b) {
    const float inner = r - b;
    // The straight part at full radius, then the two flat discs inside the bevels, each b thick.
    // For r 0.4, h 0.18 and b 0.07 that is a part 0.04 high and two discs of radius 0.33.
    const float core = kPi * r * r * (h - 2 * b) + kPi * inner * inner * 2 * b;
    // Two quarter discs of radius b, centroid at inner + 4b / (3 pi) from the axis.
    const float quarter = kPi * b * b / 4.0f;
    // Area times the path of its centroid, doubled for the top and bottom rims.
    const float ring = 2 * (2 * kPi * (inner + 4 * b / (3 * kPi)) * quarter);
    return core + ring;
}

// Flat shapes are exact, so their tolerance covers rounding only. Round ones are built from flat
// facets and need more: a 128-sided prism with its corners on the circle holds about 0.04% less
// than the true cylinder.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return eng::MakeBox({.size = {2, 0.5f, 3}});
                  },
                  true, 3.0f, 1e-4f},
        ShapeCase{"plane",
                  [] {
                      return eng::MakePlane({.size = {4, 2}, .subdivisions = 3});
                  },
                  false, 8.0f, 1e-4f},
        ShapeCase{"sphere", [] { return eng::MakeSphere({.radius = 1, .segments = 64, .rings = 32}); }, true,
                  4.0f / 3.0f * kPi, 0.01f},
        ShapeCase{
            "plain cylinder",
            [] { return eng::MakeCylinder({.radius = 0.5f, .height = 0.2f, .bevel = 0, .segments = 128}); },
            true, kPi * 0.25f * 0.2f, 0.005f},
        ShapeCase{
            "stone",
            [] {
                return eng::MakeCylinder(
                    {.radius = 0.4f, .height = 0.18f, .bevel = 0.07f, .segments = 128, .bevelSegments = 16});
            },
            true, BevelledCylinderVolume(0.4f, 0.18f, 0.07f), 0.01f}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "plain
        // cylinder" becomes "plain_cylinder".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Cylinder, StoneIsAsWideAndTallAsAsked) {
    const eng::MeshData m =
        eng::MakeCylinder({.radius = 0.4f, .height = 0.18f, .bevel = 0.07f, .dome = 0.02f});
    glm::vec3 lo, hi;
    m.Bounds(lo, hi);
    EXPECT_NEAR(hi.x, 0.4f, 1e-3f);
    EXPECT_NEAR(lo.z, -0.4f, 1e-3f);
    EXPECT_NEAR(hi.y, 0.09f + 0.02f, 1e-5f);  // the dome rises over the flat face
    EXPECT_NEAR(lo.y, -0.09f - 0.02f, 1e-5f);
}

TEST(Cylinder, BevelRoundsTheRimInsteadOfAHardCorner) {
    // On a bevelled stone the outermost ring sits at mid-height only; the top face stops short of it.
    const eng::MeshData m = eng::MakeCylinder({.radius = 0.5f, .height = 0.2f, .bevel = 0.05f});
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3& p = m.positions[i];
        const float r = std::hypot(p.x, p.z);
        // Half the height is 0.1, so this picks the points at the level of the flat faces, which
        // must end at 0.5 - 0.05 = 0.45. The check below is its counterpart: the full radius may
        // occur only within 0.1 - 0.05 = 0.05 of mid-height.
        if (std::abs(p.y) > 0.0999f) {
            EXPECT_LE(r, 0.45f + 1e-4f);
        }
        if (r > 0.4999f) {
            EXPECT_LE(std::abs(p.y), 0.05f + 1e-4f);
        }
    }
}

TEST(MeshData, ValidateNamesWhatIsWrong) {
    eng::MeshData m = eng::MakeBox();
    // Three indices make a complete triangle, so the count stays a multiple of three and 999 is
    // the only thing wrong.
    m.indices.push_back(999);
    m.indices.push_back(0);
    m.indices.push_back(1);
    EXPECT_STREQ(m.Validate(), "index out of range");
    m = eng::MakeBox();
    m.uvs.pop_back();
    EXPECT_STREQ(m.Validate(), "uv count differs from position count");
    EXPECT_STREQ(eng::MeshData{}.Validate(), "no positions");
}

TEST(MeshData, ComputedNormalsOfAQuadFaceItsFront) {
    eng::MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}};  // +x then -z: faces +y
    m.indices = {0, 1, 2, 0, 2, 3};
    // For the first triangle (1, 0, 0) x (1, 0, -1) = (0, 1, 0), and the second lies in the same
    // plane, so the shared corners point the same way.
    m.ComputeNormals();
    for (const auto& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
}

}  // namespace
