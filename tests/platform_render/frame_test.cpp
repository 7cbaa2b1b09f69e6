// The order a frame hands its meshes to the backend in.

#include <gtest/gtest.h>

#include "platform/render/frame.h"

namespace {

using namespace Platform;

TEST(SortForDrawing, OpaqueNearToFarThenTransparentFarToNear) {
    struct Case {
        const char* name;
        float z;  // along the view axis; the camera sits at z = 10
        bool transparent;
    };
    const std::vector<Case> cases{{"near glass", 8, true}, {"wall", 0, false}, {"far glass", -5, true}, {"mid glass", 2, true},
                                  {"floor", 5, false},     {"twin a", 2, true}};
    std::vector<MeshDraw> draws;
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (auto& c : cases) {
        meshes.push_back(Mesh::Quad());
        MeshDraw draw{meshes.back(), glm::mat4(1.0f), glm::vec4(1.0f), 0.0f, false, true};
        draw.model[3] = glm::vec4(0.0f, 0.0f, c.z, 1.0f);
        draw.transparent = c.transparent;
        draws.push_back(draw);
    }
    auto order = [&] {
        SortForDrawing(draws, {0.0f, 0.0f, 10.0f});
        std::vector<std::string> names;
        for (auto& d : draws)
            for (size_t i = 0; i < meshes.size(); ++i)
                if (d.mesh == meshes[i]) names.push_back(cases[i].name);
        return names;
    };
    auto first = order();
    ASSERT_EQ(first.size(), cases.size());
    // The floor hides part of the wall, so it goes first; "mid glass" and "twin a" are equally far:
    // the older mesh first, frame after frame.
    EXPECT_EQ(first, (std::vector<std::string>{"floor", "wall", "far glass", "mid glass", "twin a", "near glass"}));
    std::reverse(draws.begin(), draws.end());
    EXPECT_EQ(order(), first) << "the same order whatever order they were gathered in";
}

}  // namespace
