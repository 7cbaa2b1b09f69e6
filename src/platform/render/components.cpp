/*
 * Turns scene components into what drawing needs: property values, a light direction, and camera
 * matrices and picking rays. A property is looked up in the renderer's own block first, then in
 * the shared material, then as a fixed fallback. Camera conversions all go through the same view
 * and projection, so a point projected to the screen and a ray cast back through it agree as long
 * as the camera and the logical screen stay the same. Enabled cameras register themselves in one
 * list shared by all scenes, which Main scans for the highest depth.
 */
#include "platform/render/components.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/screen.h"

namespace Platform {

glm::vec4 MeshRenderer::GetColor(const std::string& property) const {
    if (propertyBlock.HasColor(property)) return propertyBlock.GetColor(property);
    if (sharedMaterial) return sharedMaterial->GetColor(property);
    return glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

float MeshRenderer::GetFloat(const std::string& property) const {
    if (propertyBlock.HasFloat(property)) return propertyBlock.GetFloat(property);
    if (sharedMaterial) return sharedMaterial->Properties().GetFloat(property);
    return 0.0f;
}

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f)); }

glm::mat4 Camera::ViewMatrix() const {
    auto& t = GetTransform();
    // Only position and rotation enter, so scaling the camera's object does not distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const { return ProjectionFor(Screen::Size(), Screen::SafeArea()); }

glm::mat4 Camera::ProjectionFor(glm::vec2 screenSize, glm::vec4 safeArea) const {
    // At least one unit a side, so an empty safe area cannot cause a division by zero below.
    glm::vec2 safeSize = glm::max(glm::vec2(safeArea.z, safeArea.w), glm::vec2(1.0f));
    float safeAspect = safeSize.x / safeSize.y;
    // Half the safe area's height at unit depth; narrower than the reference keeps the half width.
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A safe aspect of 0.5 scales the height by 0.5625 / 0.5 = 1.125, and the half width, height
    // times aspect, stays as at 9:16.
    if (safeAspect < ReferenceAspect) halfHeight *= ReferenceAspect / safeAspect;
    float perPixel = halfHeight / (safeSize.y * 0.5f);
    glm::vec2 centre = glm::vec2(safeArea.x, safeArea.y) + safeSize * 0.5f;
    // The screen edges measured from the safe area's centre and scaled to the near plane, which
    // makes the frustum lopsided when the insets are. On a 720x1280 screen with a safe area of (0,
    // 0, 720, 1200) the centre is at y 600, so the view reaches 600 units down and 680 up.
    glm::vec2 lo = (glm::vec2(0.0f) - centre) * perPixel * nearClip;
    glm::vec2 hi = (screenSize - centre) * perPixel * nearClip;
    return glm::frustum(lo.x, hi.x, lo.y, hi.y, nearClip, farClip);
}

Camera::Ray Camera::ScreenPointToRay(glm::vec2 p) const {
    glm::vec2 ndc{2.0f * p.x / Screen::Width() - 1.0f, 2.0f * p.y / Screen::Height() - 1.0f};
    glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depths -1 and 1 are the near and far planes in OpenGL clip space; the ray starts on the near
    // plane, not at the camera.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

Camera::Ray Camera::ViewportPointToRay(glm::vec2 viewportPoint) const { return ScreenPointToRay(viewportPoint * Screen::Size()); }

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // Behind the camera w is negative and x and y come out mirrored, so they are meaningful only
    // while the returned z is positive.
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * Screen::Width(), (ndc.y + 1.0f) * 0.5f * Screen::Height(), -view.z};
}

namespace {
// Not owned: a camera has to leave through OnDisable before it is destroyed, or Main would read a
// dangling pointer.
std::vector<Camera*> enabledCameras;  // in the order they were enabled
}  // namespace

void Camera::OnEnable() { enabledCameras.push_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras, this); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (auto* camera : enabledCameras)
        if (!best || camera->depth > best->depth) best = camera;
    return best;
}

}  // namespace Platform
