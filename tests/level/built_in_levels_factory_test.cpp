// The container's built-in levels read the configs' local fetcher, the values shipped in the tree:
// a remote document holds other levels, and those never become the built-in ones.

#include <gtest/gtest.h>

#include "configs/configs.h"
#include "level/configs/built_in_levels.h"
#include "platform/di.h"

namespace {

using namespace Orvane::Levels;
using Corvid::Configs::ConfigFetcher;

class LowestDraw final : public Orvane::Levels::IRandom {
public:
    int Range(int minInclusive, int) override { return minInclusive; }
    float Range(float minInclusive, float) override { return minInclusive; }
};

// A source that has nothing of its own and has fetched: its fetcher reads its defaults.
class FetchedEmpty final : public Corvid::Configs::IConfigServiceWrapper {
public:
    Corvid::Task<> FetchAsync() override { co_return; }
    bool ApplyFetched() override { return true; }
    std::vector<std::string> GetKeys(const std::string&) override { return {}; }
    std::unique_ptr<Corvid::Configs::IConfigValueWrapper> GetValue(const std::string&, const std::string&) override { return nullptr; }
    void LogExceptionDetails(std::exception_ptr) override {}
};

std::shared_ptr<ConfigFetcher> FetcherOfOneLevel(const std::string& levelId) {
    auto fetcher = std::make_shared<ConfigFetcher>(std::make_unique<FetchedEmpty>());
    fetcher->SetDefault({{"levels_order", R"({"MainLevelsOrder": [")" + levelId + R"("]})"},
                         {"level_1", R"([{"LevelId": ")" + levelId + R"("}])"}});
    fetcher->StartFetching();
    return fetcher;
}

TEST(BuiltInLevelsFactory, ReadsTheLocalFetcherNotTheRemoteOne) {
    Platform::DiContainer container;
    container.Bind<Corvid::Configs::ConfigFetchers>().FromInstance(
        std::make_shared<Corvid::Configs::ConfigFetchers>(Corvid::Configs::ConfigFetchers{FetcherOfOneLevel("shipped"), FetcherOfOneLevel("remote")}));
    container.Bind<Orvane::Levels::IRandom, LowestDraw>().AsSingle();
    auto levels = MakeBuiltInLevels(container);
    EXPECT_EQ(levels->BuildLevel(1).Config->LevelId, "shipped");
}

}  // namespace
