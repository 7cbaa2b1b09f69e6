#pragma once
// Triangle meshes shared between renderers. A backend uploads a mesh once and again only when its
// version changes (procedural meshes that rebuild themselves bump it).

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

class Mesh {
public:
    Mesh();

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise when seen from outside
    // A closed mesh shows only its outside, so its back faces are skipped when drawn; open ones
    // (quads, discs, procedural surfaces) are drawn from both sides.
    bool closed = false;

    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

    // Unit shapes centred on the origin.
    static std::shared_ptr<Mesh> Cube();
    // Smooth to the pixel for a ball some fifty pixels across; a software rasterizer pays for every
    // triangle more.
    static std::shared_ptr<Mesh> Sphere(int segments = 16, int rings = 12);
    static std::shared_ptr<Mesh> Quad();                  // in the XY plane, facing +Z
    static std::shared_ptr<Mesh> Disc(int segments = 48);  // radius 0.5 in the XY plane, facing +Z

private:
    uint64_t id;
    uint64_t version = 1;
};

}  // namespace Platform
