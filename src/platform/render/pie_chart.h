#pragma once
// A pie chart drawn as lit 3D sectors: the kit under the game's round target.
//
// The chart owns an ordered list of elements. Element i spans 360° × |value i| / Σ|values|, laid out
// one after another counter-clockwise (seen from above) in the chart's local XZ plane, starting at
// local +X; the chart turns about its local up axis. Each element has its own child object (its
// `primitive`) with a MeshRenderer, so game code can move, hide or copy one sector; the kit rebuilds
// a sector's mesh only when its shape changed and rewrites colours every frame, so a tween that only
// writes a value or a colour animates the disc.
//
// Fill sweep: the element's fill colour covers the sector outward from `fillOrigin` (world), out to
// `fillAmount` × the distance of the sector's farthest point, over the main colour.

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/components.h"

namespace Platform {

inline constexpr const char* FillColorProperty = "_FillColor";    // colour of the sweep
inline constexpr const char* FillOriginProperty = "_FillOrigin";  // world point, as a colour's xyz
inline constexpr const char* FillRadiusProperty = "_FillRadius";  // world distance; 0: no sweep

struct ChartElement {
    std::string name;
    float value = 1.0f;
    glm::vec4 mainColor{1.0f};
    glm::vec4 fillColor{1.0f};
    float fillAmount = 0.0f;  // 0..1
    glm::vec3 fillOrigin{0.0f};
    float sliceCornerRadius = 0.08f;     // fillet of the outer corners, in chart units
    float highlight = 0.0f;              // 0..1: both colours drawn brightened towards white
    GameObject* primitive = nullptr;     // the sector's object, a child of the chart
    MeshRenderer* renderer = nullptr;    // on `primitive`

    // The property block as last applied (main colour, fill colour, origin and radius).
    const MaterialPropertyBlock& PropertyBlock() const { return block; }

private:
    friend class PieChartMesh;
    MaterialPropertyBlock block;
    struct Shape {
        float start = 0, span = 0, radius = 0, thickness = 0, gap = 0, corner = 0, bevel = 0;
        bool sharpCenter = false;
        bool operator==(const Shape&) const = default;
    };
    std::optional<Shape> builtShape;  // what the mesh holds now
    float farthest = 0.0f;           // local distance from the centre to the sector's farthest point
    // For ray casts, in the primitive's space: the slab is `outline` × [-halfThickness, halfThickness].
    std::vector<glm::vec2> outline;
    float halfThickness = 0.0f;
    glm::vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;
};

struct ChartRayHit {
    bool hit = false;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    int index = -1;  // in the element list
};

class PieChartMesh final : public Component {
public:
    float overrideRadius = 1.0f;   // the disc radius, in local units
    float thickness = 0.12f;       // sectors are slabs this thick, centred on the local XZ plane
    float gap = 0.025f;            // width of the gap between neighbouring sectors
    float rimBevel = 0.035f;       // the chamfer of the sectors' outer top edge (at most 45% of the thickness)
    float hideThreshold = 0.0f;    // an element whose value is not above this is not drawn
    bool sharpCenter = false;      // sectors meet in a point instead of leaving a small hub hole
    std::shared_ptr<Material> material;  // of every sector whose renderer has none of its own

    std::vector<std::unique_ptr<ChartElement>>& Elements() { return elements; }
    const std::vector<std::unique_ptr<ChartElement>>& Elements() const { return elements; }

    // A new element at `index` (the end when out of range), with its object; Apply() lays it out.
    ChartElement& AddElement(std::string name, float value, glm::vec4 mainColor, int index = -1);
    // Removes the element and destroys its object.
    void RemoveElement(const ChartElement& element);

    // Lays out every element again from the list and re-applies colours and materials.
    void Apply();

    // The nearest element hit by the ray among those whose object is active and whose value is above
    // the hide threshold.
    ChartRayHit RaycastToActiveElements(glm::vec3 origin, glm::vec3 direction) const;

protected:
    void Awake() override;
    void LateUpdate() override { Apply(); }

private:
    void ApplyElement(ChartElement& element, float start, float span);
    void ReserveForLargestShape(ChartElement& element);

    struct RayCandidate {
        size_t index;
        glm::vec3 o, d;     // the ray in the element's space
        glm::mat4 toWorld;  // from the element's space
        float entry;        // world distance to its bounding sphere
    };

    std::vector<std::unique_ptr<ChartElement>> elements;
    mutable std::vector<RayCandidate> candidates;  // scratch of ray casts, kept for its capacity
    std::vector<uint32_t> clipTriangles, clipScratch;  // ear clipping of rebuilt sectors, kept for their capacity
};

// The outline of one sector in the chart's XZ plane, counter-clockwise seen from above (+Y), for
// mesh building and tests. `span` in radians; a span of 2π or more is a whole disc.
std::vector<glm::vec2> SectorOutline(float start, float span, float radius, float gap, float corner, bool sharpCenter);
// The same into `out`, whose storage a rebuild reuses.
void SectorOutline(std::vector<glm::vec2>& out, float start, float span, float radius, float gap, float corner, bool sharpCenter);

}  // namespace Platform
