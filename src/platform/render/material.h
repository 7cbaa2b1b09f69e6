#pragma once
// Materials are shared between renderers (changing one changes every renderer that uses it);
// a renderer's property block overrides single properties for that renderer only, which is how
// one shared material paints many differently coloured objects.

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace Platform {

inline constexpr const char* BaseColorProperty = "_BaseColor";

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, glm::vec4 value) { colors[name] = value; }
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    bool HasColor(const std::string& name) const { return colors.contains(name); }
    bool HasFloat(const std::string& name) const { return floats.contains(name); }
    glm::vec4 GetColor(const std::string& name) const;  // black when absent
    float GetFloat(const std::string& name) const;      // 0 when absent
    bool IsEmpty() const { return colors.empty() && floats.empty(); }
    void Clear() { colors.clear(), floats.clear(); }

private:
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};

class Material {
public:
    explicit Material(std::string name = "Default", glm::vec4 baseColor = glm::vec4(1.0f));

    const std::string& Name() const { return name; }
    // Properties read by the lit shader: "_BaseColor" (colour), "_Smoothness" (0..1),
    // "_Unlit" (above 0.5 skips lighting), "_DoubleSided" (above 0.5 draws the back faces of a closed
    // mesh too), "_Rainbow" (above 0.5 paints hue bands instead of the colour). Any other name is kept
    // for game code.
    MaterialPropertyBlock& Properties() { return properties; }
    const MaterialPropertyBlock& Properties() const { return properties; }
    glm::vec4 GetColor(const std::string& property = BaseColorProperty) const { return properties.GetColor(property); }
    void SetColor(const std::string& property, glm::vec4 value) { properties.SetColor(property, value); }
    void SetColor(glm::vec4 value) { properties.SetColor(BaseColorProperty, value); }

private:
    std::string name;
    MaterialPropertyBlock properties;
};

}  // namespace Platform
