// A window without a fader of its own opens and closes without delay.

#include <gtest/gtest.h>

#include "support/harness.h"
#include "ui/ui.h"

namespace {

TEST(DefaultFader, ReportsBothWaysAtOnce) {
    Testing::TestEngine test;
    auto& fader = test.Engine().Scenes().Persistent().CreateObject("Window").AddComponent<Corvid::Ui::Faders::DefaultFader>();
    int done = 0;
    fader.FadeIn([&] { ++done; });
    EXPECT_EQ(done, 1);
    fader.FadeOut([&] { ++done; });
    EXPECT_EQ(done, 2);
    fader.FadeIn({});  // no callback is fine
}

}  // namespace
