/*
 * Builds the unit shapes as indexed triangles with outward normals, each call returning a new mesh
 * with its own id. The cube and sphere are marked closed, so their back faces can be skipped,
 * while the quad and disc stay open.
 */
#include "platform/render/mesh.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace Platform {
namespace {
// Atomic, so meshes made on different threads still get different ids.
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id(nextMeshId++) {}

std::shared_ptr<Mesh> Mesh::Cube() {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Faces do not share corners, since a corner needs a different normal on each of its three
    // faces: 24 vertices and 36 indices in all.
    for (auto n : normals) {
        // Two axes spanning the face, ordered so the face winds counter-clockwise from outside.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        auto base = uint32_t(mesh->vertices.size());
        for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            mesh->vertices.push_back({0.5f * (n + float(a) * u + float(b) * v), n});
        // u x v == n keeps (u, v) right-handed around the outward normal.
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->closed = true;
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    for (int r = 0; r <= rings; ++r) {
        float phi = std::numbers::pi_v<float> * float(r) / float(rings);
        // The last column repeats the first one's position to close the seam, hence segments + 1
        // vertices per row. The defaults of 16 and 12 give 17 * 13 = 221 vertices.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * std::numbers::pi_v<float> * float(s) / float(segments);
            glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            mesh->vertices.push_back({0.5f * n, n});
        }
    }
    auto row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b are the same column on neighbouring rows, b being the lower one. This corner
            // order faces outward, and swapping two would turn the sphere inside out.
            uint32_t a = uint32_t(r) * row + uint32_t(s), b = a + row;
            mesh->indices.insert(mesh->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    mesh->closed = true;
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto mesh = std::make_shared<Mesh>();
    glm::vec3 n{0, 0, 1};
    mesh->vertices = {{{-0.5f, -0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Disc(int segments) {
    auto mesh = std::make_shared<Mesh>();
    glm::vec3 n{0, 0, 1};
    mesh->vertices.push_back({{0, 0, 0}, n});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * std::numbers::pi_v<float> * float(s) / float(segments);
        mesh->vertices.push_back({{0.5f * std::cos(a), 0.5f * std::sin(a), 0}, n});
    }
    // A fan around vertex 0. With 48 segments the last triangle is 0, 48, 49, where vertex 49
    // repeats the position of vertex 1.
    for (uint32_t s = 1; s <= uint32_t(segments); ++s) mesh->indices.insert(mesh->indices.end(), {0u, s, s + 1});
    return mesh;
}

}  // namespace Platform
