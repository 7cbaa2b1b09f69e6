/*
 * Turns a drawn frame into plain data in two forms: a JSON file and a one-line count. Both pass
 * each UI item through the same description, so the kinds counted in the line are those written in
 * the file, and the file carries the line too under "described". Nothing is kept between calls. UI
 * measures are scaled by picture height over Platform::Screen::Height(), read at the time of the
 * call, while camera, mesh and particle values are written unscaled.
 */
#include "app/frame_dump.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/canvas.h"
#include "platform/log.h"

namespace Splotter {
namespace {

using nlohmann::json;

template <typename V>
json Floats(const V& v, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
    return out;
}
// glm stores a matrix column by column, so the 16 numbers are in column order, with a model
// matrix's translation at indices 12 to 14.
json Matrix(const glm::mat4& m) { return Floats(&m[0][0], 16); }

// The glyphs a label draws: its runs' characters that are not spaces.
int Glyphs(const Platform::Text& text) {
    int glyphs = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so each character
    // counts once: "a é" is four bytes and gives 2. A tab still counts.
    for (auto& run : text.Runs())
        for (unsigned char c : run.text) glyphs += (c & 0xC0) != 0x80 && c != ' ' && c != '\n' ? 1 : 0;
    return glyphs;
}

// One UI item as the window's backend draws it, in the picture's pixels (y up).
json UiItem(const Platform::UiDrawItem& item, float pixelsPerUnit) {
    const auto& r = item.screenRect;
    json out{{"rect", {r.min.x * pixelsPerUnit, r.min.y * pixelsPerUnit, r.max.x * pixelsPerUnit, r.max.y * pixelsPerUnit}},
             {"color", Floats(&item.color[0], 4)}};
    // The smaller of the two object scales keeps corners and borders even under an uneven scale:
    // scale 2, object scale (1, 0.5) and 3 pixels per unit give 2 * 0.5 * 3 = 3 pixels.
    float unit = item.scale * std::min(item.objectScale.x, item.objectScale.y) * pixelsPerUnit;
    if (auto* image = dynamic_cast<const Platform::Image*>(item.graphic)) {
        out["kind"] = image->sprite.empty() ? "rect" : image->sliced ? "sliced" : "sprite";
        out["fill"] = std::clamp(image->fillAmount, 0.0f, 1.0f);
        // Only an image without a sprite has rounded corners; a sprite is written with radius 0.
        out["radius"] = image->sprite.empty() ? image->cornerRadius * unit : 0.0f;
        out["border"] = image->sliced ? image->sliceBorder * unit : 0.0f;
    } else if (auto* text = dynamic_cast<const Platform::Text*>(item.graphic)) {
        std::string plain;
        for (auto& run : text->Runs()) plain += run.text;
        out["kind"] = "text";
        out["text"] = plain;
        // Rounded to whole pixels and at least 1, so tiny text keeps a usable size. Unlike `unit`,
        // this leaves the object scale out.
        out["pixelSize"] = std::max(1, int(std::lround(text->fontSize * item.scale * pixelsPerUnit)));
        out["wrap"] = text->wrap;
    } else if (auto* pie = dynamic_cast<const Platform::PieGraphic*>(item.graphic)) {
        out["kind"] = "pie";
        // Starts as an array so that a pie without sectors is written as [] and not as null.
        json colours = json::array();
        for (auto& c : pie->sectorColors) colours.push_back(Floats(&c[0], 4));
        out["sectors"] = colours;
        out["start"] = pie->startDegrees, out["gap"] = pie->gapDegrees, out["inner"] = pie->innerRadius;
    } else {
        // Reached by a null graphic as well, since dynamic_cast of null gives null; the rect and
        // colour are still written.
        out["kind"] = "none";
    }
    return out;
}

}  // namespace

std::string DescribeFrame(const Platform::RenderFrame& frame, float pixelsHigh) {
    int opaque = 0, transparent = 0, doubleSided = 0;
    size_t triangles = 0;
    for (auto& d : frame.meshes) {
        (d.transparent ? transparent : opaque) += 1;
        doubleSided += d.doubleSided ? 1 : 0;
        // Counted per draw, not per mesh: a mesh of 36 indices drawn 5 times adds 60 triangles.
        triangles += d.mesh->indices.size() / 3;
    }
    std::map<std::string, int> kinds;
    int glyphs = 0, pieSectors = 0;
    // One factor serves both axes: a picture 1080 high over a screen height of 720 gives 1.5
    // pixels per unit.
    const float pixelsPerUnit = pixelsHigh / Platform::Screen::Height();
    for (auto& item : frame.ui) {
        json described = UiItem(item, pixelsPerUnit);
        kinds[described["kind"]] += 1;
        if (auto* text = dynamic_cast<const Platform::Text*>(item.graphic)) glyphs += Glyphs(*text);
        if (auto* pie = dynamic_cast<const Platform::PieGraphic*>(item.graphic)) pieSectors += int(pie->sectorColors.size());
    }
    std::string ui;
    // The map is ordered by kind, so equal counts give the same text whatever the order of the
    // items, such as "3 rect, 2 text".
    for (auto& [kind, n] : kinds) ui += fmt::format("{0}{1} {2}", ui.empty() ? "" : ", ", n, kind);
    return fmt::format("Frame: camera at ({0:.2f}, {1:.2f}, {2:.2f}); meshes {3} opaque + {4} transparent ({5} double-sided), "
                       "{6} triangles; {7} particles; UI {8} items ({9}), {10} glyphs, {11} pie sectors",
                       frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z, opaque, transparent, doubleSided,
                       triangles, frame.particles.size(), frame.ui.size(), ui.empty() ? "none" : ui, glyphs, pieSectors);
}

bool WriteFrameDump(const Platform::RenderFrame& frame, glm::ivec2 pixels, const std::filesystem::path& file) {
    json meshes = json::array(), draws = json::array(), particles = json::array(), ui = json::array();
    std::map<uint64_t, size_t> meshIndex;  // each mesh once, however many draws share it
    for (auto& d : frame.meshes) {
        // The size is taken before the mesh is appended, so it is the index the mesh is about to
        // get; a repeated id keeps its first index. Draws of meshes A, B, A refer to 0, 1, 0. The
        // append must follow at once, or later indices would be off.
        auto [at, added] = meshIndex.try_emplace(d.mesh->Id(), meshes.size());
        if (added) {
            json vertices = json::array();
            // Six numbers a vertex, position then normal, so vertex i begins at 6 * i; the indices
            // count vertices, not numbers.
            for (auto& v : d.mesh->vertices)
                for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z}) vertices.push_back(f);
            meshes.push_back({{"vertices", vertices}, {"indices", d.mesh->indices}});
        }
        draws.push_back({{"mesh", at->second},
                         {"model", Matrix(d.model)},
                         {"color", Floats(&d.color[0], 4)},
                         {"smoothness", d.smoothness},
                         {"unlit", d.unlit},
                         {"doubleSided", d.doubleSided},
                         {"fillColor", Floats(&d.fillColor[0], 4)},
                         {"fillOrigin", Floats(&d.fillOrigin[0], 3)},
                         {"fillRadius", d.fillRadius},
                         {"transparent", d.transparent},
                         {"rainbow", d.rainbow}});
    }
    for (auto& p : frame.particles)
        particles.push_back({{"position", Floats(&p.position[0], 3)}, {"size", p.size}, {"color", Floats(&p.color[0], 4)}});
    const float pixelsPerUnit = float(pixels.y) / Platform::Screen::Height();
    for (auto& item : frame.ui) ui.push_back(UiItem(item, pixelsPerUnit));
    json dump{{"pixels", {pixels.x, pixels.y}},
              {"view", Matrix(frame.view)},
              {"projection", Matrix(frame.projection)},
              {"cameraPosition", Floats(&frame.cameraPosition[0], 3)},
              {"skyTop", Floats(&frame.skyTop[0], 4)},
              {"skyBottom", Floats(&frame.skyBottom[0], 4)},
              {"ambient", Floats(&frame.ambient[0], 3)},
              {"lightDirection", Floats(&frame.lightDirection[0], 3)},
              {"lightColor", Floats(&frame.lightColor[0], 3)},
              {"meshes", meshes},
              {"draws", draws},
              {"particles", particles},
              {"ui", ui},
              {"described", DescribeFrame(frame, float(pixels.y))}};
    std::ofstream out(file);
    out << dump.dump();
    // Output is buffered, so a failed write may show only at the flush; a file that could not be
    // opened fails here too.
    if (out.flush()) return true;
    Platform::Log::Error("The frame could not be written to " + file.string());
    return false;
}

}  // namespace Splotter
