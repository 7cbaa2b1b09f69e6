#include "platform/render/pie_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace Platform {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;
constexpr int RimPieces = 96;         // a whole rim is cut into this many straight pieces
constexpr float HubFraction = 0.08f;  // the hole in a round centre, as a share of the radius

glm::vec2 Dir(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Pieces no longer than `pieceLength`, at least `minPieces` (a small fillet still looks round).
void Arc(std::vector<glm::vec2>& out, glm::vec2 centre, float radius, float from, float to, float pieceLength,
         int minPieces = 1) {
    int pieces = std::max(minPieces, int(std::ceil(std::abs(to - from) * radius / pieceLength)));
    for (int i = 0; i <= pieces; ++i) out.push_back(centre + radius * Dir(from + (to - from) * float(i) / float(pieces)));
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// A point that sees the whole polygon (on the inner side of every edge), or none.
std::optional<glm::vec2> KernelPoint(const std::vector<glm::vec2>& polygon, std::initializer_list<glm::vec2> candidates) {
    for (auto p : candidates) {
        bool inside = true;
        for (size_t i = 0; i < polygon.size() && inside; ++i)
            inside = Cross(polygon[(i + 1) % polygon.size()] - polygon[i], p - polygon[i]) >= -1e-7f;
        if (inside) return p;
    }
    return std::nullopt;
}

// Ear clipping of a simple counter-clockwise polygon (in the x/y sense of the 2D points); only for
// shapes no single point sees whole (a very wide sector around a hub), as it costs O(n²). The
// triangles go to `out`, `left` is its scratch; both are the chart's, so a rebuild reuses their storage.
void EarClip(const std::vector<glm::vec2>& polygon, std::vector<uint32_t>& out, std::vector<uint32_t>& left) {
    out.clear();
    left.resize(polygon.size());
    for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    size_t guard = 0;
    while (left.size() > 3 && guard++ < polygon.size() * polygon.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            if (Cross(polygon[b] - polygon[a], polygon[c] - polygon[b]) <= 1e-9f) continue;  // reflex or flat
            bool empty = true;
            for (uint32_t other : left)
                if (other != a && other != b && other != c && InTriangle(polygon[other], polygon[a], polygon[b], polygon[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            left.erase(left.begin() + std::ptrdiff_t(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only flat vertices remain (collinear points on a side): drop one and go on.
            left.erase(left.begin());
        }
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
}

// Triangles (counter-clockwise, indices into `outline`, `outline.size()` for the kernel) covering a
// polygon that `kernel` sees whole. A plain fan from the kernel would be long thin triangles, and a
// rasterizer shades the pixels along every edge once per triangle touching them. So each convex run
// of the outline (the rim with its fillets) gets one triangle to the kernel, and the cap between
// the run and its chord is a fan of short chords from the run's middle point.
// Each triangle goes to `emit(a, b, c)` as it is found, so a rebuild gathers nothing.
template <class Emit>
void KernelTriangles(const std::vector<glm::vec2>& outline, glm::vec2 kernel, Emit emit) {
    auto n = uint32_t(outline.size());
    auto at = [&](uint32_t i) { return outline[i % n]; };
    auto turnsLeft = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return Cross(b - a, c - b) >= -1e-9f; };
    auto add = [&](uint32_t a, uint32_t b, uint32_t c, glm::vec2 pa, glm::vec2 pb, glm::vec2 pc) {
        if (Cross(pb - pa, pc - pa) > 1e-9f) emit(a, b, c);
    };
    uint32_t first = 0;
    while (first < n) {
        // Grow the run first..last while its cap stays convex and the kernel sees it under 180°.
        uint32_t last = first + 1;
        while (last < n) {
            glm::vec2 p = at(first), q = at(last + 1);
            bool convex = turnsLeft(at(last - 1), at(last), q) && turnsLeft(at(last), q, p) && turnsLeft(q, p, at(first + 1));
            bool narrow = Cross(p - kernel, q - kernel) > 1e-9f;
            if (!convex || !narrow) break;
            ++last;
        }
        add(n, first % n, last % n, kernel, at(first), at(last));
        uint32_t middle = (first + last) / 2;
        for (uint32_t i = first; i < last; ++i)
            if (i != middle && i + 1 != middle) add(middle % n, i % n, (i + 1) % n, at(middle), at(i), at(i + 1));
        // The chord closes the cap: one more triangle unless the middle point is on it.
        if (middle != first && middle != last) add(middle % n, last % n, first % n, at(middle), at(last), at(first));
        first = last;
    }
}

// Points closer than this are one point: they come from arcs meeting sides. In place, so a rebuilt
// outline reuses its storage.
void RemoveDuplicates(std::vector<glm::vec2>& points) {
    size_t kept = 0;
    for (auto p : points)
        if (kept == 0 || glm::distance(points[kept - 1], p) > 1e-5f) points[kept++] = p;
    points.resize(kept);
    while (points.size() > 1 && glm::distance(points.front(), points.back()) <= 1e-5f) points.pop_back();
}

// Room for the slab of an outline of `n` points: its faces (with a kernel), a wall and a chamfer
// quad per edge.
void ReserveSlab(Mesh& mesh, size_t n) {
    mesh.vertices.reserve((n + 1) * 2 + n * 8);
    mesh.indices.reserve(n * 6 + n * 12);
}

// The slab of one sector: top (+Y) and bottom faces from the outline, walls along it. `kernel`, when
// given, sees the whole outline, so the faces are a fan around it. Along the rim the top's edge is
// chamfered by `bevel` (its points farther out than `rimFrom` move inward and the wall starts that
// much lower), so the light draws a rim around the disc and around a sector that sticks out.
// `clip` and `clipScratch` hold the ear clipping of an outline no kernel sees.
void BuildSlab(Mesh& mesh, const std::vector<glm::vec2>& outline, float thickness, std::optional<glm::vec2> kernel, float bevel,
               float rimFrom, std::vector<uint32_t>& clip, std::vector<uint32_t>& clipScratch) {
    mesh.vertices.clear();
    mesh.indices.clear();
    mesh.closed = true;
    if (outline.size() < 3) {
        mesh.MarkChanged();
        return;
    }
    float top = thickness * 0.5f, bottom = -top;
    bevel = std::clamp(bevel, 0.0f, thickness * 0.45f);
    float shoulder = top - bevel;  // where the walls meet the chamfer
    // 2D (x, y) maps to local (x, z). Counter-clockwise in 2D is clockwise seen from +Y, so the top
    // face takes each triangle reversed.
    auto at = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
    auto add = [&](glm::vec3 p, glm::vec3 n) {
        mesh.vertices.push_back({p, n});
        return uint32_t(mesh.vertices.size() - 1);
    };
    auto inset = [&](glm::vec2 p) {
        float d2 = glm::dot(p, p);
        if (bevel <= 0.0f || d2 <= rimFrom * rimFrom) return p;
        float d = std::sqrt(d2);
        return p * ((d - bevel) / d);
    };
    auto n = uint32_t(outline.size());
    uint32_t points = n + (kernel ? 1 : 0);
    ReserveSlab(mesh, n);
    const uint32_t topBase = 0, bottomBase = points;
    for (auto p : outline) add(at(inset(p), top), {0, 1, 0});
    if (kernel) add(at(*kernel, top), {0, 1, 0});
    for (auto p : outline) add(at(p, bottom), {0, -1, 0});
    if (kernel) add(at(*kernel, bottom), {0, -1, 0});
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {topBase + a, topBase + c, topBase + b});
        mesh.indices.insert(mesh.indices.end(), {bottomBase + a, bottomBase + b, bottomBase + c});
    };
    if (kernel) {
        KernelTriangles(outline, *kernel, face);
    } else {
        EarClip(outline, clip, clipScratch);
        for (size_t i = 0; i + 2 < clip.size(); i += 3) face(clip[i], clip[i + 1], clip[i + 2]);
    }
    auto quad = [&](glm::vec3 lowP, glm::vec3 lowQ, glm::vec3 highQ, glm::vec3 highP, glm::vec3 normal) {
        uint32_t a = add(lowP, normal), b = add(lowQ, normal), c = add(highQ, normal), d = add(highP, normal);
        mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
    };
    for (uint32_t i = 0; i < n; ++i) {
        glm::vec2 p = outline[i], q = outline[(i + 1) % n];
        glm::vec2 edge = q - p;
        if (glm::dot(edge, edge) < 1e-12f) continue;
        glm::vec2 out2 = glm::normalize(glm::vec2(edge.y, -edge.x));  // right of a counter-clockwise edge
        quad(at(p, bottom), at(q, bottom), at(q, shoulder), at(p, shoulder), glm::vec3(out2.x, 0.0f, out2.y));
        if (bevel <= 0.0f) continue;
        // The chamfer: flat-shaded, facing out and up (on a side edge, where nothing moves in, it
        // is the top of the wall).
        glm::vec3 lowP = at(p, shoulder), lowQ = at(q, shoulder), highQ = at(inset(q), top), highP = at(inset(p), top);
        glm::vec3 normal = glm::cross(highQ - lowP, lowQ - lowP);
        if (glm::dot(normal, normal) < 1e-14f) normal = glm::cross(highP - lowP, highQ - lowP);
        if (glm::dot(normal, normal) < 1e-14f) continue;
        quad(lowP, lowQ, highQ, highP, glm::normalize(normal));
    }
    mesh.MarkChanged();
}

}  // namespace

std::vector<glm::vec2> SectorOutline(float start, float span, float radius, float gap, float corner, bool sharpCenter) {
    std::vector<glm::vec2> out;
    SectorOutline(out, start, span, radius, gap, corner, sharpCenter);
    return out;
}

void SectorOutline(std::vector<glm::vec2>& out, float start, float span, float radius, float gap, float corner, bool sharpCenter) {
    out.clear();
    if (radius <= 0.0f || span <= 0.0f) return;
    if (span >= TwoPi - 1e-4f) {
        for (int i = 0; i < RimPieces; ++i) out.push_back(radius * Dir(start + TwoPi * float(i) / float(RimPieces)));
        return;
    }
    float piece = TwoPi * radius / float(RimPieces);
    float h = std::max(0.0f, gap * 0.5f);
    float end = start + span;
    bool reflex = span >= Pi;
    // How far the sides' gap-offset lines meet from the centre. A reflex sector has no such point:
    // its inner edge rounds the centre at the gap's half width.
    float spread = reflex ? 1.0f : std::sin(span * 0.5f);
    float apexDistance = h / spread;
    bool pointed = sharpCenter && !reflex;
    float hub = pointed ? apexDistance : std::max(reflex ? h : apexDistance, sharpCenter ? h : radius * HubFraction);
    if (hub >= radius * 0.95f) return;  // too thin to show between its gaps

    // The largest outer fillet that still fits between the two sides.
    float fit = (radius * spread - h) / (1.0f + spread);
    float r = std::clamp(corner, 0.0f, std::max(0.0f, fit * 0.9f));
    glm::vec2 n1 = Dir(start + Pi * 0.5f), n2 = Dir(end - Pi * 0.5f);  // inward normals of the sides

    // Inner end of each side: the apex, or where the side meets the hub circle.
    float along = std::sqrt(std::max(0.0f, hub * hub - h * h));
    glm::vec2 inner1 = pointed ? apexDistance * Dir(start + span * 0.5f) : h * n1 + along * Dir(start);
    glm::vec2 inner2 = pointed ? inner1 : h * n2 + along * Dir(end);

    out.push_back(inner1);
    if (r > 1e-5f) {
        float alpha = std::asin(std::min(1.0f, (h + r) / (radius - r)));
        glm::vec2 c1 = (radius - r) * Dir(start + alpha), c2 = (radius - r) * Dir(end - alpha);
        Arc(out, c1, r, start - Pi * 0.5f, start + alpha, piece, 4);
        Arc(out, {0, 0}, radius, start + alpha, end - alpha, piece);
        Arc(out, c2, r, end - alpha, end + Pi * 0.5f, piece, 4);
    } else {
        float alpha = std::asin(std::min(1.0f, h / radius));
        Arc(out, {0, 0}, radius, start + alpha, end - alpha, piece);
    }
    out.push_back(inner2);
    if (!pointed && hub > 1e-6f) {
        float beta = std::asin(std::min(1.0f, h / hub));
        Arc(out, {0, 0}, hub, end - beta, start + beta, piece);  // back along the hub, clockwise
    }
    RemoveDuplicates(out);
}

ChartElement& PieChartMesh::AddElement(std::string name, float value, glm::vec4 mainColor, int index) {
    auto element = std::make_unique<ChartElement>();
    element->name = std::move(name);
    element->value = value;
    element->mainColor = mainColor;
    element->fillColor = mainColor;
    element->primitive = &Owner().CreateChild(element->name);
    element->renderer = &element->primitive->AddComponent<MeshRenderer>();
    element->renderer->mesh = std::make_shared<Mesh>();
    auto& ref = *element;
    if (index < 0 || index >= int(elements.size())) elements.push_back(std::move(element));
    else elements.insert(elements.begin() + index, std::move(element));
    ReserveForLargestShape(ref);
    return ref;
}

// A sector is added where something happens (a level's start, a hit); it then grows and shrinks
// over the frames that follow. Its storage is made here for the widest it can get (just short of a
// whole disc, which has the most rim and hub points), so those frames rebuild it in place.
void PieChartMesh::ReserveForLargestShape(ChartElement& e) {
    SectorOutline(e.outline, 0.0f, TwoPi - 2e-4f, overrideRadius, gap, e.sliceCornerRadius, sharpCenter);
    const size_t n = std::max<size_t>(e.outline.size(), RimPieces);
    e.outline.clear();  // nothing is built yet: a ray cast must not see this shape
    e.outline.reserve(n + 8);  // with the points where arcs join, before they are merged
    ReserveSlab(*e.renderer->mesh, n);
    clipTriangles.reserve(3 * n);
    clipScratch.reserve(n);
    candidates.reserve(elements.size());
    // The property block's entries, so the first frame that shows the sector only writes values.
    e.block.SetColor(BaseColorProperty, e.mainColor);
    e.block.SetColor(FillColorProperty, e.fillColor);
    e.block.SetColor(FillOriginProperty, glm::vec4(e.fillOrigin, 1.0f));
    e.block.SetFloat(FillRadiusProperty, 0.0f);
    e.renderer->SetPropertyBlock(e.block);
}

void PieChartMesh::RemoveElement(const ChartElement& element) {
    auto it = std::find_if(elements.begin(), elements.end(), [&](auto& e) { return e.get() == &element; });
    if (it == elements.end()) return;
    if ((*it)->primitive) (*it)->primitive->Destroy();
    elements.erase(it);
}

void PieChartMesh::Awake() {
    for (auto& e : elements) ReserveForLargestShape(*e);  // the authored ones, with their authored corners
    Apply();
}

void PieChartMesh::Apply() {
    float total = 0.0f;
    for (auto& e : elements) total += std::abs(e->value);
    float angle = 0.0f;
    for (auto& e : elements) {
        float span = total > 0.0f ? TwoPi * std::abs(e->value) / total : 0.0f;
        ApplyElement(*e, angle, span);
        angle += span;
    }
}

void PieChartMesh::ApplyElement(ChartElement& e, float start, float span) {
    if (!e.renderer) return;
    bool shown = e.value > hideThreshold && span > 0.0f;
    e.renderer->SetEnabled(shown);
    if (!shown) return;

    ChartElement::Shape shape{start, span, overrideRadius, thickness, gap, e.sliceCornerRadius, rimBevel, sharpCenter};
    if (e.builtShape != shape) {
        SectorOutline(e.outline, start, span, overrideRadius, gap, e.sliceCornerRadius, sharpCenter);
        glm::vec2 bisector = Dir(start + span * 0.5f);
        float r = overrideRadius;
        auto kernel = span >= TwoPi - 1e-4f
                          ? std::optional<glm::vec2>(glm::vec2(0.0f))
                          : KernelPoint(e.outline, {0.2f * r * bisector, 0.3f * r * bisector, 0.45f * r * bisector,
                                                    0.6f * r * bisector, 0.75f * r * bisector});
        BuildSlab(*e.renderer->mesh, e.outline, thickness, kernel, rimBevel, overrideRadius * 0.6f, clipTriangles, clipScratch);
        e.halfThickness = thickness * 0.5f;
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        e.farthest = 0.0f;
        for (auto p : e.outline) lo = glm::min(lo, p), hi = glm::max(hi, p), e.farthest = std::max(e.farthest, glm::length(p));
        e.farthest = std::sqrt(e.farthest * e.farthest + e.halfThickness * e.halfThickness);
        glm::vec2 mid = e.outline.empty() ? glm::vec2(0.0f) : (lo + hi) * 0.5f;
        float reach = 0.0f;
        for (auto p : e.outline) reach = std::max(reach, glm::distance(p, mid));
        e.boundsCentre = glm::vec3(mid.x, 0.0f, mid.y);
        e.boundsRadius = std::sqrt(reach * reach + e.halfThickness * e.halfThickness);
        e.builtShape = shape;
    }
    if (!e.renderer->sharedMaterial) e.renderer->sharedMaterial = material;  // a sector may have its own

    // A brightened copy is drawn, so a flash never touches the colours the game keeps.
    const float lift = std::clamp(e.highlight, 0.0f, 1.0f);
    auto lifted = [lift](glm::vec4 c) { return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f), lift), c.a); };
    e.block.SetColor(BaseColorProperty, lifted(e.mainColor));
    e.block.SetColor(FillColorProperty, lifted(e.fillColor));
    e.block.SetColor(FillOriginProperty, glm::vec4(e.fillOrigin, 1.0f));
    float fill = std::clamp(e.fillAmount, 0.0f, 1.0f);
    float reach = 0.0f;
    if (fill > 0.0f) {
        // The farthest point of the sector from the origin bounds the sweep; the disc's own bounding
        // sphere gives it without walking the vertices.
        glm::mat4 world = e.primitive->GetTransform().WorldMatrix();
        glm::vec3 centre(world[3]);
        float scale = glm::length(glm::vec3(world[0]));
        reach = fill * (glm::distance(e.fillOrigin, centre) + e.farthest * scale);
    }
    e.block.SetFloat(FillRadiusProperty, reach);
    e.renderer->SetPropertyBlock(e.block);
}

namespace {

bool InsidePolygon(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        auto a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Where a ray (local space, t ≥ 0) first meets a slab made of `outline` × [-half, half], or -1.
float RaySlab(glm::vec3 o, glm::vec3 d, const std::vector<glm::vec2>& outline, float half, float tMax) {
    if (outline.size() < 3) return -1.0f;
    float t0 = 0.0f, t1 = tMax;
    if (std::abs(d.y) < 1e-9f) {
        if (std::abs(o.y) > half) return -1.0f;
    } else {
        float a = (-half - o.y) / d.y, b = (half - o.y) / d.y;
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
        if (t0 > t1) return -1.0f;
    }
    glm::vec2 p0(o.x + d.x * t0, o.z + d.z * t0), dir(d.x, d.z);
    if (InsidePolygon(outline, p0)) return t0;  // through the top or bottom face
    float best = -1.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 a = outline[i], e = outline[(i + 1) % outline.size()] - a;
        float denom = Cross(dir, e);
        if (std::abs(denom) < 1e-12f) continue;
        glm::vec2 w = a - p0;
        float s = Cross(w, e) / denom;    // along the ray, from t0
        float u = Cross(w, dir) / denom;  // along the edge
        if (s < 0.0f || u < 0.0f || u > 1.0f) continue;
        float t = t0 + s;
        if (t <= t1 && (best < 0.0f || t < best)) best = t;
    }
    return best;
}

bool IsIdentity(const Transform& t) {
    return t.localPosition == glm::vec3(0.0f) && t.localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
           t.localScale == glm::vec3(1.0f);
}

}  // namespace

ChartRayHit PieChartMesh::RaycastToActiveElements(glm::vec3 origin, glm::vec3 direction) const {
    ChartRayHit best;
    if (glm::dot(direction, direction) < 1e-12f) return best;
    glm::vec3 worldDir = glm::normalize(direction);
    glm::mat4 chartWorld = GetTransform().WorldMatrix();
    glm::mat4 chartInverse = glm::inverse(chartWorld);
    glm::vec3 chartOrigin = glm::vec3(chartInverse * glm::vec4(origin, 1.0f));
    glm::vec3 chartDir = glm::vec3(chartInverse * glm::vec4(worldDir, 0.0f));

    // Candidates in the order the ray enters their bounding spheres: once a hit is nearer than the
    // next sphere, the rest cannot be nearer.
    candidates.clear();
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& e = *elements[i];
        if (!e.primitive || !e.primitive->ActiveInHierarchy() || e.value <= hideThreshold || e.outline.size() < 3) continue;
        const auto& local = e.primitive->GetTransform();
        glm::vec3 o = chartOrigin, d = chartDir;
        glm::mat4 toWorld = chartWorld;
        if (!IsIdentity(local)) {
            glm::mat4 inverse = glm::inverse(local.LocalMatrix());
            o = glm::vec3(inverse * glm::vec4(o, 1.0f)), d = glm::vec3(inverse * glm::vec4(d, 0.0f));
            toWorld = chartWorld * local.LocalMatrix();
        }
        glm::vec3 m = o - e.boundsCentre;
        float a = glm::dot(d, d), b = glm::dot(m, d), c = glm::dot(m, m) - e.boundsRadius * e.boundsRadius;
        float disc = b * b - a * c;
        if (disc < 0.0f) continue;
        float tExit = (-b + std::sqrt(disc)) / a;
        if (tExit < 0.0f) continue;
        float tEnter = std::max(0.0f, (-b - std::sqrt(disc)) / a);
        float entry = glm::distance(origin, glm::vec3(toWorld * glm::vec4(o + d * tEnter, 1.0f)));
        candidates.push_back({i, o, d, toWorld, entry});
    }
    std::sort(candidates.begin(), candidates.end(), [](auto& x, auto& y) { return x.entry < y.entry; });
    for (const auto& c : candidates) {
        if (best.hit && c.entry > best.distance) break;
        const auto& e = *elements[c.index];
        float t = RaySlab(c.o, c.d, e.outline, e.halfThickness, std::numeric_limits<float>::max());
        if (t < 0.0f) continue;
        glm::vec3 point = glm::vec3(c.toWorld * glm::vec4(c.o + c.d * t, 1.0f));
        float distance = glm::distance(origin, point);
        if (!best.hit || distance < best.distance) best = {true, point, distance, int(c.index)};
    }
    return best;
}

}  // namespace Platform
