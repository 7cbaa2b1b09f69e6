// The pie-chart kit: layout by value share, the hide threshold, closed outward-facing slabs, the
// fill sweep's reach, rebuilds only on shape changes, and ray casts that find the sector in front.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/pie_chart.h"
#include "support/harness.h"

namespace {

using namespace Platform;
constexpr float Pi = std::numbers::pi_v<float>;

float SignedArea(const std::vector<glm::vec2>& polygon) {
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        auto a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Angle of a point in [start, start + 2π).
float AngleFrom(glm::vec2 p, float start) {
    float a = std::atan2(p.y, p.x) - start;
    while (a < 0.0f) a += 2.0f * Pi;
    return a > 2.0f * Pi - 1e-3f ? a - 2.0f * Pi : a;  // on the start side, give or take rounding
}

TEST(SectorOutline, CounterClockwiseInsideItsSpanAndRadius) {
    struct Row {
        float spanDegrees;
        float gap;
        bool sharp;
    };
    for (auto row : std::vector<Row>{{5, 0.0f, true},   {30, 0.02f, true},  {90, 0.03f, false}, {179, 0.03f, true},
                                     {180, 0.03f, false}, {250, 0.03f, true}, {359, 0.02f, false}, {360, 0.03f, true}}) {
        float start = 0.3f, span = row.spanDegrees * Pi / 180.0f, radius = 1.0f;
        auto outline = SectorOutline(start, span, radius, row.gap, 0.1f, row.sharp);
        ASSERT_GE(outline.size(), 3u) << row.spanDegrees;
        float area = SignedArea(outline);
        EXPECT_GT(area, 0.0f) << row.spanDegrees << "°: counter-clockwise";
        float full = 0.5f * span * radius * radius;
        EXPECT_LE(area, full * 1.0001f) << row.spanDegrees;
        EXPECT_GT(area, full * 0.6f) << row.spanDegrees << "°: gaps and corners take only a little";
        for (auto p : outline) {
            EXPECT_LE(glm::length(p), radius + 1e-4f);
            if (glm::length(p) > 0.2f && row.spanDegrees < 360) {
                EXPECT_LE(AngleFrom(p, start), span + 1e-3f) << row.spanDegrees << "° point outside the span";
            }
        }
    }
    EXPECT_TRUE(SectorOutline(0, 0.001f, 1.0f, 0.05f, 0.1f, true).empty()) << "thinner than its gap: not drawn";
}

class Chart : public ::testing::Test {
protected:
    void SetUp() override {
        auto& object = test.Engine().Scenes().Persistent().CreateObject("Target");
        chart = &object.AddComponent<PieChartMesh>();
        chart->material = std::make_shared<Material>("Sectors");
    }
    float MinAngle(const ChartElement& e) const { return Extremes(e).first; }
    float MaxAngle(const ChartElement& e) const { return Extremes(e).second; }
    std::pair<float, float> Extremes(const ChartElement& e) const {
        float lo = 10, hi = -10;
        for (auto& v : e.renderer->mesh->vertices) {
            glm::vec2 p(v.position.x, v.position.z);
            if (glm::length(p) < 0.5f) continue;
            float a = AngleFrom(p, 0.0f);
            if (a < 1e-2f && hi > Pi) a = 2 * Pi;  // the last sector ends where the first begins
            lo = std::min(lo, a), hi = std::max(hi, a);
        }
        return {lo, hi};
    }

    Testing::TestEngine test;
    PieChartMesh* chart = nullptr;
};

TEST_F(Chart, SectorsShareTheCircleByAbsoluteValueInListOrder) {
    auto& a = chart->AddElement("a", 1, glm::vec4(1, 0, 0, 1));
    auto& b = chart->AddElement("b", -1, glm::vec4(0, 1, 0, 1));  // hidden, but takes its size
    auto& c = chart->AddElement("c", 2, glm::vec4(0, 0, 1, 1));
    chart->Apply();
    EXPECT_NEAR(MinAngle(a), 0.0f, 0.05f);
    EXPECT_NEAR(MaxAngle(a), Pi / 2, 0.05f);
    EXPECT_FALSE(b.renderer->Enabled());
    EXPECT_NEAR(MinAngle(c), Pi, 0.05f);
    EXPECT_NEAR(MaxAngle(c), 2 * Pi, 0.05f);

    // Inserted before "b": the later ones move on.
    auto& d = chart->AddElement("d", 4, glm::vec4(1), 1);
    chart->Apply();
    EXPECT_EQ(chart->Elements()[1].get(), &d);
    EXPECT_NEAR(MaxAngle(a), Pi / 4, 0.05f);
    EXPECT_NEAR(MinAngle(d), Pi / 4, 0.05f);
    EXPECT_NEAR(MinAngle(c), Pi * 3 / 2, 0.05f);
}

TEST_F(Chart, HideThresholdHidesButKeepsTheShare) {
    auto& a = chart->AddElement("a", 1, glm::vec4(1));
    auto& b = chart->AddElement("b", 0.1f, glm::vec4(1));
    chart->hideThreshold = 0.1f;
    chart->Apply();
    EXPECT_TRUE(a.renderer->Enabled());
    EXPECT_FALSE(b.renderer->Enabled()) << "not above the threshold";
    EXPECT_LT(MaxAngle(a), 2 * Pi * 0.95f) << "a hidden sector still takes its place";
}

TEST_F(Chart, SlabsAreClosedAndFaceOutward) {
    chart->AddElement("a", 1, glm::vec4(1));
    chart->AddElement("b", 3, glm::vec4(1));
    chart->Apply();
    for (auto& e : chart->Elements()) {
        const auto& mesh = *e->renderer->mesh;
        ASSERT_TRUE(mesh.closed);
        ASSERT_FALSE(mesh.indices.empty());
        float top = -1, bottom = 1;
        for (size_t k = 0; k < mesh.indices.size(); k += 3) {
            auto& p = mesh.vertices[mesh.indices[k]];
            auto& q = mesh.vertices[mesh.indices[k + 1]];
            auto& r = mesh.vertices[mesh.indices[k + 2]];
            glm::vec3 n = glm::cross(q.position - p.position, r.position - p.position);
            if (glm::length(n) < 1e-9f) continue;
            EXPECT_GT(glm::dot(glm::normalize(n), p.normal), 0.5f) << "counter-clockwise seen from outside";
            top = std::max(top, p.position.y), bottom = std::min(bottom, p.position.y);
        }
        EXPECT_NEAR(top - bottom, chart->thickness, 1e-5f) << "a slab with some thickness";
    }
}

// The bottom face is the outline itself (the top is inset along the rim): its triangles must
// cover the outline exactly once, and few may run from the centre to the rim, since every
// pixel along an edge is shaded once per triangle touching it.
TEST_F(Chart, FacesCoverTheOutlineOnceWithFewLongEdges) {
    struct Case {
        const char* name;
        int sectors;
        bool sharp;
        float corner;
    };
    for (auto c : {Case{"24 with a hub", 24, false, 0.08f}, Case{"24 pointed", 24, true, 0.08f}, Case{"3 wide", 3, false, 0.3f},
                   Case{"2 halves", 2, false, 0.1f}, Case{"5 square corners", 5, true, 0.0f}}) {
        SCOPED_TRACE(c.name);
        while (!chart->Elements().empty()) chart->RemoveElement(*chart->Elements().front());
        chart->sharpCenter = c.sharp;
        for (int i = 0; i < c.sectors; ++i) chart->AddElement("s", 1.0f, glm::vec4(1)).sliceCornerRadius = c.corner;
        chart->Apply();
        const float span = 2.0f * Pi / float(c.sectors);
        for (size_t i = 0; i < chart->Elements().size(); ++i) {
            const auto& mesh = *chart->Elements()[i]->renderer->mesh;
            auto outline = SectorOutline(float(i) * span, span, chart->overrideRadius, chart->gap, c.corner, c.sharp);
            float area = 0.0f;
            int triangles = 0, long_ = 0;
            for (size_t k = 0; k < mesh.indices.size(); k += 3) {
                const auto &p = mesh.vertices[mesh.indices[k]], &q = mesh.vertices[mesh.indices[k + 1]], &r = mesh.vertices[mesh.indices[k + 2]];
                if (p.normal.y > -0.99f || q.normal.y > -0.99f || r.normal.y > -0.99f) continue;
                glm::vec2 a(p.position.x, p.position.z), b(q.position.x, q.position.z), d(r.position.x, r.position.z);
                float twice = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
                EXPECT_GT(twice, 0.0f) << "no triangle turned over";
                area += twice * 0.5f;
                ++triangles;
                for (auto [u, v] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}})
                    long_ += glm::distance(u, v) > 0.5f * chart->overrideRadius;
            }
            ASSERT_GT(triangles, 0);
            EXPECT_NEAR(area, SignedArea(outline), 1e-4f) << "covered once, no gaps";
            // Counted once per triangle touching them; a fan from the centre has two in every triangle.
            if (c.sectors >= 5) {
                EXPECT_LE(long_, 12) << "of " << triangles << " triangles";
            }
        }
    }
}

TEST_F(Chart, ShapeChangesRebuildColourChangesDoNot) {
    auto& a = chart->AddElement("a", 1, glm::vec4(1));
    chart->AddElement("b", 1, glm::vec4(1));
    test.Step();
    auto version = a.renderer->mesh->Version();
    a.mainColor = glm::vec4(0, 1, 0, 1);
    test.Step();
    EXPECT_EQ(a.renderer->mesh->Version(), version);
    EXPECT_EQ(a.renderer->GetColor(), glm::vec4(0, 1, 0, 1)) << "colours reach the renderer every frame";
    a.value = 3;  // a tween writing the value, no Apply()
    test.Step();
    EXPECT_NE(a.renderer->mesh->Version(), version);
    EXPECT_NEAR(MaxAngle(a), 2 * Pi * 0.75f, 0.05f);
}

TEST_F(Chart, FillSweepReachesTheFarSideAtFull) {
    auto& a = chart->AddElement("a", 1, glm::vec4(1));
    chart->AddElement("b", 1, glm::vec4(1));
    a.fillColor = glm::vec4(1, 1, 0, 1);
    a.fillOrigin = glm::vec3(0, 0, -1);  // a point on the rim, as a ball strike would give
    auto reach = [&](float amount) {
        a.fillAmount = amount;
        chart->Apply();
        return a.renderer->GetFloat(FillRadiusProperty);
    };
    EXPECT_EQ(reach(0.0f), 0.0f);
    float full = reach(1.0f);
    for (auto& v : a.renderer->mesh->vertices) EXPECT_LE(glm::distance(v.position, a.fillOrigin), full + 1e-4f);
    EXPECT_NEAR(reach(0.5f), full * 0.5f, 1e-4f);
    EXPECT_EQ(a.PropertyBlock().GetColor(FillColorProperty), glm::vec4(1, 1, 0, 1));
}

TEST_F(Chart, RayFromTheBottomHitsTheSectorInFrontAsTheChartTurns) {
    // Four quarters, turned an eighth so the ray from -Z meets the middle of the last one
    // (a turn of φ about up brings the chart angle 3π/2 + φ to the bottom).
    for (int i = 0; i < 4; ++i) chart->AddElement(std::string(1, char('a' + i)), 1, glm::vec4(1));
    auto& turn = chart->Owner().GetTransform().localRotation;
    turn = glm::angleAxis(Pi / 4, glm::vec3(0, 1, 0));
    chart->Apply();
    glm::vec3 from(0, 0, -3), towards(0, 0, 1);
    auto hit = chart->RaycastToActiveElements(from, towards);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.index, 3);
    EXPECT_NEAR(hit.point.z, -chart->overrideRadius, 0.02f);
    EXPECT_NEAR(hit.distance, 3.0f - chart->overrideRadius, 0.02f);

    // A quarter turn about the up axis brings the next sector round.
    turn = glm::angleAxis(Pi / 4 + Pi / 2, glm::vec3(0, 1, 0));
    EXPECT_EQ(chart->RaycastToActiveElements(from, towards).index, 0);

    // Hidden or inactive sectors let the ray through to the one behind.
    chart->Elements()[0]->primitive->SetActive(false);
    EXPECT_EQ(chart->RaycastToActiveElements(from, towards).index, 2);
    chart->Elements()[2]->value = 0.0f;
    EXPECT_NE(chart->RaycastToActiveElements(from, towards).index, 2);

    EXPECT_FALSE(chart->RaycastToActiveElements({5, 0, -3}, towards).hit) << "a ray beside the disc";
}

TEST_F(Chart, RaysThroughTheFaceAndToARaisedSector) {
    for (int i = 0; i < 4; ++i) chart->AddElement(std::string(1, char('a' + i)), 1, glm::vec4(1));
    chart->Apply();
    // Straight down onto the middle of sector b (angles π/2..π).
    glm::vec3 above(-0.4f, 2.0f, 0.4f);
    auto top = chart->RaycastToActiveElements(above, {0, -1, 0});
    ASSERT_TRUE(top.hit);
    EXPECT_EQ(top.index, 1);
    EXPECT_NEAR(top.point.y, chart->thickness * 0.5f, 1e-4f) << "meets the top face";
    EXPECT_FALSE(chart->RaycastToActiveElements({0.0f, 2.0f, 0.7f}, {0, -1, 0}).hit) << "down the gap at π/2";

    // A raised sector sticks out towards the ray and is met first, nearer than the rim.
    auto& raised = *chart->Elements()[3];  // 3π/2..2π, towards -Z and +X
    raised.primitive->GetTransform().localPosition = glm::vec3(0.2f, 0.0f, -0.2f);
    auto hit = chart->RaycastToActiveElements({0.5f, 0, -3}, {0, 0, 1});
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.index, 3);
    EXPECT_LT(hit.point.z, -std::sqrt(1.0f - 0.25f) - 0.1f);
}

}  // namespace
