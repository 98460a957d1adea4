#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a quad a-b-c-d whose front faces the side (b - a) x (d - a) points to.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

const char* MeshData::Validate() const {
    if (positions.empty()) return "no positions";
    if (indices.empty() || indices.size() % 3 != 0) return "index count is not a positive multiple of 3";
    if (!normals.empty() && normals.size() != positions.size())
        return "normal count differs from position count";
    if (!uvs.empty() && uvs.size() != positions.size()) return "uv count differs from position count";
    for (uint32_t i : indices) {
        if (i >= positions.size()) return "index out of range";
    }
    return "";
}

void MeshData::ComputeNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = positions[indices[t]];
        const glm::vec3& b = positions[indices[t + 1]];
        const glm::vec3& c = positions[indices[t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);  // area-weighted
        for (int k = 0; k < 3; ++k) normals[indices[t + k]] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

void MeshData::Bounds(glm::vec3& mn, glm::vec3& mx) const {
    mn = glm::vec3(0.0f);
    mx = glm::vec3(0.0f);
    if (positions.empty()) return;
    mn = mx = positions[0];
    for (const auto& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
}

MeshData MakeBox(const BoxDesc& desc) {
    MeshData m;
    const glm::vec3 h = desc.size * 0.5f;
    // Each face: outward normal n, and two in-plane axes (s, t) with s x t = n, so that the corners
    // c - s - t, c + s - t, c + s + t, c - s + t give (b - a) x (d - a) along n.
    struct Face {
        glm::vec3 n, s, t;
        bool top;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, false}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, false},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, false},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, false},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, true},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, true},
    };
    for (const Face& f : faces) {
        const glm::vec4 uv = f.top ? desc.topUv : desc.sideUv;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            m.positions.push_back((f.n + f.s * c.x + f.t * c.y) * h);
            m.normals.push_back(f.n);
            // The top face maps v = 0 to +z (far edge), so a texture reads upright from a camera behind -z.
            m.uvs.push_back(
                {uv.x + (c.x * 0.5f + 0.5f) * (uv.z - uv.x), uv.y + (c.y * 0.5f + 0.5f) * (uv.w - uv.y)});
        }
        Quad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

MeshData MakePlane(const PlaneDesc& desc) {
    MeshData m;
    const int n = std::max(1, desc.subdivisions);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            m.positions.push_back({(u - 0.5f) * desc.size.x, 0.0f, (0.5f - v) * desc.size.y});
            m.normals.push_back({0, 1, 0});
            m.uvs.push_back({u * desc.uvScale.x, v * desc.uvScale.y});
        }
    }
    const uint32_t row = static_cast<uint32_t>(n + 1);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const uint32_t a = j * row + i;
            // a at (u, v) lies at +z; going +u is +x and +v is -z: (x) x (-z) = +y.
            Quad(m, a, a + 1, a + 1 + row, a + row);
        }
    }
    return m;
}

MeshData MakeSphere(const SphereDesc& desc) {
    MeshData m;
    const int seg = std::max(3, desc.segments), rings = std::max(2, desc.rings);
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * r / rings;  // 0 at the top pole
        for (int s = 0; s <= seg; ++s) {
            const float theta = 2.0f * kPi * s / seg;
            const glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi),
                              std::sin(phi) * std::cos(theta));
            m.positions.push_back(n * desc.radius);
            m.normals.push_back(n);
            m.uvs.push_back({static_cast<float>(s) / seg, static_cast<float>(r) / rings});
        }
    }
    const uint32_t row = static_cast<uint32_t>(seg + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < seg; ++s) {
            const uint32_t a = r * row + s;
            // Along r the point goes down, along s it turns from +z towards +x: (down) x (around) is outward.
            // At the poles one triangle of the quad collapses to a line: leave it out.
            if (r == 0) {
                m.indices.insert(m.indices.end(), {a, a + row, a + row + 1});
            } else if (r == rings - 1) {
                m.indices.insert(m.indices.end(), {a, a + row + 1, a + 1});
            } else {
                Quad(m, a, a + row, a + row + 1, a + 1);
            }
        }
    }
    return m;
}

MeshData MakeLathe(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData m;
    const int seg = std::max(3, segments);
    if (profile.size() < 2) return m;
    float length = 0.0f;
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i) {
        length += std::hypot(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y);
        along[i] = length;
    }
    const uint32_t row = static_cast<uint32_t>(seg + 1);
    for (size_t p = 0; p < profile.size(); ++p) {
        const ProfilePoint& pp = profile[p];
        const glm::vec2 pn = glm::length(pp.normal) > 0 ? glm::normalize(pp.normal) : glm::vec2(1, 0);
        for (int s = 0; s <= seg; ++s) {
            const float theta = 2.0f * kPi * s / seg;
            const float sx = std::sin(theta), cz = std::cos(theta);
            m.positions.push_back({pp.radius * sx, pp.y, pp.radius * cz});
            m.normals.push_back({pn.x * sx, pn.y, pn.x * cz});
            m.uvs.push_back({static_cast<float>(s) / seg, length > 0 ? along[p] / length : 0.0f});
        }
    }
    for (size_t p = 0; p + 1 < profile.size(); ++p) {
        const bool zeroBand = std::abs(profile[p].radius - profile[p + 1].radius) < 1e-9f &&
                              std::abs(profile[p].y - profile[p + 1].y) < 1e-9f;
        if (zeroBand) continue;  // a repeated point: only the normal changes (a hard edge)
        for (int s = 0; s < seg; ++s) {
            const uint32_t a = static_cast<uint32_t>(p) * row + s;
            // Profile runs top to bottom, theta from +z towards +x: (down) x (around) points outward.
            const uint32_t b = a + row, c = a + row + 1, d = a + 1;
            if (profile[p].radius <= 1e-9f) {
                m.indices.insert(m.indices.end(), {a, b, c});  // fan at the top axis
            } else if (profile[p + 1].radius <= 1e-9f) {
                m.indices.insert(m.indices.end(), {a, b, d});  // fan at the bottom axis
            } else {
                Quad(m, a, b, c, d);
            }
        }
    }
    return m;
}

MeshData MakeCylinder(const CylinderDesc& desc) {
    const float r = std::max(1e-4f, desc.radius);
    const float hh = std::max(1e-4f, desc.height * 0.5f);
    const float b = std::clamp(desc.bevel, 0.0f, std::min(r, hh));
    const float dome = std::max(0.0f, desc.dome);
    const int steps = std::max(1, desc.bevelSegments);
    std::vector<ProfilePoint> prof;
    // Top face from the axis outwards; with a dome it is a shallow spherical cap meeting the bevel.
    const float flatR = r - b;
    const int capSteps = dome > 0 ? 3 : 1;  // a shallow cap: smooth normals hide the facets
    for (int i = 0; i <= capSteps; ++i) {
        const float rr = flatR * i / capSteps;
        const float t = flatR > 0 ? rr / flatR : 1.0f;
        const float y = hh + dome * (1.0f - t * t);
        // Normal of y = hh + dome (1 - (rr / flatR)^2): (2 dome rr / flatR^2, 1).
        const float slope = flatR > 0 ? 2.0f * dome * rr / (flatR * flatR) : 0.0f;
        prof.push_back({rr, y, glm::vec2(slope, 1.0f)});
    }
    if (b > 0) {
        for (int i = 1; i <= steps; ++i) {  // top quarter round, centre (flatR, hh - b)
            const float a = 0.5f * kPi * i / steps;
            prof.push_back({flatR + b * std::sin(a), hh - b + b * std::cos(a), {std::sin(a), std::cos(a)}});
        }
        for (int i = 0; i <= steps; ++i) {  // bottom quarter round, centre (flatR, -hh + b)
            const float a = 0.5f * kPi * i / steps;
            prof.push_back({flatR + b * std::cos(a), -hh + b - b * std::sin(a), {std::cos(a), -std::sin(a)}});
        }
    } else {
        prof.push_back({r, hh, {1, 0}});  // hard edge: same point, side normal
        prof.push_back({r, -hh, {1, 0}});
        prof.push_back({r, -hh, {0, -1}});
    }
    for (int i = capSteps - 1; i >= 0; --i) {
        const float rr = flatR * i / capSteps;
        const float t = flatR > 0 ? rr / flatR : 1.0f;
        const float slope = flatR > 0 ? 2.0f * dome * rr / (flatR * flatR) : 0.0f;
        prof.push_back({rr, -hh - dome * (1.0f - t * t), glm::vec2(slope, -1.0f)});
    }
    return MakeLathe(prof, desc.segments);
}

}  // namespace eng
