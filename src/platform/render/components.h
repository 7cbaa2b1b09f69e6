#pragma once
// The scene side of drawing: mesh renderers, lights, the scene's sky and the rendering camera.

#include <glm/glm.hpp>

#include <memory>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace Platform {

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;

    // Copies `block` into this renderer; its properties win over the shared material's.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = propertyBlock; }
    bool HasPropertyBlock() const { return !propertyBlock.IsEmpty(); }

    // The property as drawn: the block's value, else the material's, else black.
    glm::vec4 GetColor(const std::string& property = BaseColorProperty) const;
    float GetFloat(const std::string& property) const;

private:
    MaterialPropertyBlock propertyBlock;
};

// A directional light shining along its transform's forward axis (-Z).
class Light final : public Component {
public:
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;

    glm::vec3 Direction() const;
};

// A scene's environment: sky gradient and ambient light. The active scene's wins; a scene without
// one draws with the defaults.
class RenderSettings final : public Component {
public:
    glm::vec4 skyTop{0.36f, 0.62f, 0.92f, 1.0f};
    glm::vec4 skyBottom{0.86f, 0.92f, 0.98f, 1.0f};
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
};

// The rendering camera, looking along its transform's -Z with a perspective projection.
//
// Framing. What the camera shows at the reference aspect (9:16) it shows on every screen, inside
// the safe area: a narrower safe area widens the vertical field so the sides stay in view, a wider
// one keeps the vertical field and shows more to the sides. The view is centred on the safe area,
// and the unsafe strips around it show more of the scene instead of cutting into it.
class Camera final : public Component {
public:
    static constexpr float ReferenceAspect = 9.0f / 16.0f;

    float fieldOfView = 60.0f;  // vertical, degrees, over the safe area at the reference aspect
    float nearClip = 0.1f;
    float farClip = 200.0f;
    int depth = 0;  // the highest depth among active cameras draws

    glm::mat4 ViewMatrix() const;
    // For the current logical screen and its safe area.
    glm::mat4 ProjectionMatrix() const;
    // For a logical screen of `screenSize` whose safe area is `safeArea` (x, y, width, height).
    glm::mat4 ProjectionFor(glm::vec2 screenSize, glm::vec4 safeArea) const;
    // A ray through a logical screen point (bottom-left origin), for picking.
    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;
    };
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    Ray ViewportPointToRay(glm::vec2 viewportPoint) const;  // 0..1 across the screen, bottom-left origin
    // Logical screen point (bottom-left origin) of a world position; z is the view depth.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

    // The drawing camera over every loaded scene, or none: the highest depth among enabled cameras
    // on active objects (the first enabled wins a tie).
    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
