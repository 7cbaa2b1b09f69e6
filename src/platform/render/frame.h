#pragma once
// One frame's worth of drawing, gathered from the loaded scenes into plain data so a backend never
// walks the scene itself: the camera, the environment, lit meshes, particles and the UI on top.

#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "platform/canvas/canvas_walk.h"
#include "platform/render/mesh.h"

namespace Platform {

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model;
    glm::vec4 color;
    float smoothness;
    bool unlit;
    bool doubleSided;  // drawn from behind too; closed meshes are not, which halves their raster work
    glm::vec4 fillColor{0.0f};  // a fill sweep: this colour within fillRadius of fillOrigin (world)
    glm::vec3 fillOrigin{0.0f};
    float fillRadius = 0.0f;    // 0: none
    bool transparent = false;   // see-through somewhere (its colour, or a see-through sweep)
    bool rainbow = false;       // hue bands around the surface instead of one colour (the wild ball)
};

struct ParticleDraw {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

struct RenderFrame {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 skyTop{0.36f, 0.62f, 0.92f, 1.0f};
    glm::vec4 skyBottom{0.86f, 0.92f, 0.98f, 1.0f};
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // where the light travels
    glm::vec3 lightColor{0.0f};                   // zero with no light in the scene
    std::vector<MeshDraw> meshes;         // opaque ones first, then transparent ones back to front
    std::vector<ParticleDraw> particles;  // back to front
    std::vector<UiDrawItem> ui;           // in draw order
};

// Opaque draws first, from the nearest to the farthest, then the transparent ones from the farthest
// to the nearest.
void SortForDrawing(std::vector<MeshDraw>& meshes, glm::vec3 cameraPosition);

// Gathers the frame from the current engine's scenes for the logical screen's aspect.
void BuildRenderFrame(RenderFrame& frame);

}  // namespace Platform
