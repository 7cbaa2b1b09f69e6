// Under the address sanitizer, the leak check of this binary runs when the tests are done, before
// exit. At exit the GL driver stops its own threads while the checker suspends every thread, and the
// checker has been seen to crash ("Tracer caught signal 11") after all tests passed. Run earlier, it
// finds the driver's threads idle and checks exactly the same heap; the exit-time check then does
// nothing.

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define SPLOTTER_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPLOTTER_LEAK_CHECK 1
#endif
#endif

#ifdef SPLOTTER_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckBeforeExit final : public ::testing::Environment {
public:
    void TearDown() override { __lsan_do_leak_check(); }
};

const auto* registered = ::testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

}  // namespace
#endif
