/*
 * Flattens the loaded scenes into one RenderFrame. BuildRenderFrame empties the reused lists,
 * walks the scenes for environment, light, meshes and particles, then takes the main camera's
 * matrices and sorts by distance from it. The UI is collected last and does not depend on a
 * camera. Sorting has to wait until the walk is over, because draws from different scenes share
 * the same lists and must be ordered together.
 */
#include "platform/render/frame.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/components.h"
#include "platform/render/particles.h"
#include "platform/render/pie_chart.h"

namespace Platform {

namespace {
// An alpha below this counts as see-through; slightly under 1, so rounding in a colour that is
// meant to be solid does not move it to the blended group.
constexpr float OpaqueAlpha = 0.999f;
}  // namespace

void SortForDrawing(std::vector<MeshDraw>& meshes, glm::vec3 cameraPosition) {
    // Opaque draws go nearest first, so that what they hide fails the depth test before it is
    // shaded; see-through ones blend over what is behind them, so the farthest (by their object's
    // origin) goes first. Ties by mesh keep the order the same from frame to frame. In place: no
    // scratch buffer per frame.
    auto firstTransparent = std::partition(meshes.begin(), meshes.end(), [](const MeshDraw& d) { return !d.transparent; });
    // Squared distance orders the same as the real one and saves a square root. Column 3 of the
    // model matrix is the object's world origin, so a large mesh is ranked by its origin and not
    // by its nearest surface.
    auto distance = [&](const MeshDraw& d) {
        glm::vec3 offset = glm::vec3(d.model[3]) - cameraPosition;
        return glm::dot(offset, offset);
    };
    std::sort(meshes.begin(), firstTransparent, [&](const MeshDraw& a, const MeshDraw& b) {
        float da = distance(a), db = distance(b);
        return da != db ? da < db : a.mesh->Id() < b.mesh->Id();
    });
    std::sort(firstTransparent, meshes.end(), [&](const MeshDraw& a, const MeshDraw& b) {
        float da = distance(a), db = distance(b);
        return da != db ? da > db : a.mesh->Id() < b.mesh->Id();
    });
}

void BuildRenderFrame(RenderFrame& frame) {
    // Clearing a vector keeps its capacity, which is what lets the caller reuse one frame without
    // allocating. With no current engine the result is an empty frame with no camera and a black
    // light.
    frame.meshes.clear();
    frame.particles.clear();
    frame.ui.clear();
    frame.hasCamera = false;
    frame.lightColor = glm::vec3(0.0f);
    if (!Engine::HasCurrent()) return;
    auto& scenes = Engine::Current().Scenes();

    // What each scene holds, into vectors kept from frame to frame, and one capture for the walk
    // over the scenes: a steady frame allocates nothing here.
    struct Gathering {
        RenderFrame& frame;
        RenderSettings* settings = nullptr;
        bool lightFound = false;
        std::vector<RenderSettings*>& settingsFound;
        std::vector<Light*>& lights;
        std::vector<MeshRenderer*>& renderers;
        std::vector<ParticleSystem*>& systems;
    };
    // Static, so their capacity outlives the call, and one set per thread, so gathering on two
    // threads would not share them.
    static thread_local std::vector<RenderSettings*> settingsFound;
    static thread_local std::vector<Light*> lights;
    static thread_local std::vector<MeshRenderer*> renderers;
    static thread_local std::vector<ParticleSystem*> systems;
    Gathering g{frame, nullptr, false, settingsFound, lights, renderers, systems};
    // The active scene is asked before the walk so that its settings win wherever it comes in the
    // scene order.
    if (auto* active = scenes.ActiveScene()) {
        active->FindComponents(g.settingsFound);
        if (!g.settingsFound.empty()) g.settings = g.settingsFound.front();
    }
    scenes.ForEachScene([gathering = &g](Scene& scene) {
        auto& g = *gathering;
        auto& frame = g.frame;
        // Reached only while nothing has been found: the first scene in the walk that has settings
        // supplies them.
        if (!g.settings) {
            scene.FindComponents(g.settingsFound);
            if (!g.settingsFound.empty()) g.settings = g.settingsFound.front();
        }
        scene.FindComponents(g.lights);
        for (auto* light : g.lights) {
            // One light per frame: the first enabled one over all scenes, and the rest add
            // nothing. Intensity is folded into the colour, so a white light at 0.5 arrives as
            // (0.5, 0.5, 0.5).
            if (g.lightFound || !light->Enabled()) continue;
            g.lightFound = true;
            frame.lightDirection = light->Direction();
            frame.lightColor = light->color * light->intensity;
        }
        scene.FindComponents(g.renderers);
        for (auto* r : g.renderers) {
            // Beyond skipping what would draw nothing, this guarantees a mesh in each draw, which
            // SortForDrawing relies on when it compares mesh ids.
            if (!r->Enabled() || !r->mesh || r->mesh->indices.empty()) continue;
            // Switches are stored as floats and count as on above 0.5; one set in neither the
            // block nor the material reads 0 and is off. An open mesh is double-sided whatever its
            // property says.
            auto& draw = frame.meshes.emplace_back(MeshDraw{r->mesh, r->GetTransform().WorldMatrix(), r->GetColor(), r->GetFloat("_Smoothness"),
                                                            r->GetFloat("_Unlit") > 0.5f, !r->mesh->closed || r->GetFloat("_DoubleSided") > 0.5f,
                                                            r->GetColor(FillColorProperty), glm::vec3(r->GetColor(FillOriginProperty)),
                                                            r->GetFloat(FillRadiusProperty)});
            draw.rainbow = r->GetFloat("_Rainbow") > 0.5f;
            // The sweep's alpha matters only while the sweep has a radius: a solid mesh with a
            // fill alpha of 0.5 stays opaque at radius 0 and becomes transparent once the radius
            // grows.
            draw.transparent = draw.color.a < OpaqueAlpha || (draw.fillRadius > 0.0f && draw.fillColor.a < OpaqueAlpha);
        }
        scene.FindComponents(g.systems);
        // Position, size and colour are resolved here, since a particle stores only its starting
        // values and may be relative to its emitter.
        for (auto* ps : g.systems)
            for (auto& p : ps->Particles()) frame.particles.push_back({ps->WorldPositionOf(p), ps->SizeOf(p), ps->ColorOf(p)});
    });
    RenderSettings* settings = g.settings;
    if (settings) {
        frame.skyTop = settings->skyTop;
        frame.skyBottom = settings->skyBottom;
        frame.ambient = settings->ambient;
    }
    // Without a camera there is no point to sort from, so the lists stay in the order they were
    // gathered.
    if (auto* camera = Camera::Main()) {
        frame.hasCamera = true;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.cameraPosition = camera->GetTransform().Position();
        // Squared distance again; particles blend over each other, so the farthest comes first.
        auto depth = [&](const ParticleDraw& p) { return glm::dot(p.position - frame.cameraPosition, p.position - frame.cameraPosition); };
        std::sort(frame.particles.begin(), frame.particles.end(),
                  [&](const ParticleDraw& a, const ParticleDraw& b) { return depth(a) > depth(b); });
        SortForDrawing(frame.meshes, frame.cameraPosition);
    }
    CollectUiDraws(frame.ui);
}

}  // namespace Platform
