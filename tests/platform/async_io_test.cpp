// Waits on the outside world: downloads from a loopback server inside the test, and programs run
// with an argument list. Both resume on the main thread from the frame loop.

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/async/async_tools.h"
#include "platform/async/next_frame_helper.h"
#include "support/harness.h"
#include "support/loopback_server.h"
#include "support/self_signed.h"

namespace {

using namespace std::chrono_literals;
using Platform::AsyncTools;
using Platform::DownloadError;

// Checks that downloads and child programs can be awaited while frames go on. The work happens off
// the test's thread, so a test starts a task, steps the engine until the task is done, then reads
// its value or its error through Get. Loopback servers give the answers, including a stalled one
// and one with an untrusted certificate. Waits are bounded by wall-clock time, so a hang becomes a
// failed assertion and not a stuck run.
const char BinaryBody[] = {'\0', '\x01', '\xff', '\0', 'z'};

// "/text" and "/bytes" answer at once, "/missing" with 404, "/stall" only once the test lets it go.
void DownloadRoutes(httplib::Server& server, Testing::LoopbackServer& self) {
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello, world", "text/plain"); });
    server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
        // The length is passed explicitly because the body begins with a zero byte; built from the
        // pointer alone, the string would be empty.
        res.set_content(std::string(BinaryBody, sizeof BinaryBody), "application/octet-stream");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // The handler keeps a reference to the loopback server and blocks inside it, so a request to
    // this route stays open for as long as the test needs.
    server.Get("/stall", [&self](const httplib::Request&, httplib::Response& res) {
        self.HoldUntilReleased();
        res.set_content("late", "text/plain");
    });
}

// Steps frames until the task is done or `limit` of wall-clock time has passed.
template <class T>
bool StepUntilDone(Testing::TestEngine& test, const Platform::Task<T>& task, std::chrono::milliseconds limit = 5s) {
    // The steady clock is used because a change of the system time must not stretch or cut the
    // limit.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!task.IsDone() && std::chrono::steady_clock::now() < end) {
        test.Step();
        // Gives the transfer threads and child programs time to progress; without it the loop
        // would spin through frames at full speed.
        std::this_thread::sleep_for(1ms);
    }
    // Asks the task again instead of reporting the clock, so a task that finishes in the very last
    // frame still counts as done.
    return task.IsDone();
}

// Get rethrows the task's stored error. A wrong reason is recorded as a failure but the message is
// still returned, so the caller's comparison runs too. A task that succeeded is a failure with an
// empty message, and an exception of another type passes through to the test.
template <class T>
std::string ErrorOf(const Platform::Task<T>& task, DownloadError::Reason expected) {
    try {
        task.Get();
    } catch (const DownloadError& e) {
        EXPECT_EQ(e.Why(), expected) << e.what();
        return e.what();
    }
    ADD_FAILURE() << "no DownloadError";
    return {};
}

TEST(Downloads, BodiesArriveAsTextAndBytesOnTheMainThread) {
    Testing::TestEngine test;
    Testing::LoopbackServer server(DownloadRoutes);
    std::thread::id resumedOn;
    // The coroutine reaches its captures through this closure object, so the closure is a named
    // local that outlives the download. Calling a temporary lambda would leave `server` and
    // `resumedOn` dangling after the first suspension.
    auto download = [&]() -> Platform::Task<std::string> {
        auto body = co_await AsyncTools::DownloadAsStringAsync(server.Url("/text"));
        resumedOn = std::this_thread::get_id();
        co_return body;
    };
    auto text = download();
    auto bytes = AsyncTools::DownloadAsBytesAsync(server.Url("/bytes"));
    EXPECT_FALSE(text.IsDone()) << "the transfer runs off the calling thread";
    ASSERT_TRUE(StepUntilDone(test, text));
    ASSERT_TRUE(StepUntilDone(test, bytes));
    EXPECT_EQ(text.Get(), "hello, world");
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    // All five bytes must arrive, both zeros included, and '\xff' must come back as 255.
    EXPECT_EQ(bytes.Get(), std::vector<std::uint8_t>(std::begin(BinaryBody), std::end(BinaryBody)));
}

TEST(Downloads, FailuresSayWhatWentWrong) {
    Testing::TestEngine test;
    Testing::LoopbackServer server(DownloadRoutes);
    Testing::SelfSigned identity;
    // No authority vouches for a self-signed certificate, so the client has to give up before it
    // asks for the page; the body must never reach a caller.
    httplib::SSLServer untrusted(identity.cert, identity.key);
    untrusted.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // The system picks a free port. Binding before the thread starts makes the number known in
    // time for the expected messages.
    int tlsPort = untrusted.bind_to_any_port("127.0.0.1");
    // Listening blocks until stop is called, hence a thread of its own. The loop after it holds
    // the cases back until the server is running.
    std::thread tls([&] { untrusted.listen_after_bind(); });
    while (!untrusted.is_running()) std::this_thread::sleep_for(1ms);

    struct Case {
        const char* name;
        std::string address;
        DownloadError::Reason reason;
        std::string message;
    };
    const std::string base = server.Url("");
    // The expected message for the first case replaces the query with "...", so a key passed in an
    // address does not end up in an error text.
    const std::vector<Case> cases = {
        {"HTTP error status", server.Url("/missing?key=k"), DownloadError::Reason::HttpStatus,
         "Downloading " + base + "/missing?... answered HTTP 404"},
        {"untrusted certificate", "https://127.0.0.1:" + std::to_string(tlsPort) + "/text", DownloadError::Reason::Transport,
         "Downloading https://127.0.0.1:" + std::to_string(tlsPort) + "/text failed: the server's certificate is not trusted"},
        {"nothing listening", "http://127.0.0.1:1/text", DownloadError::Reason::Transport,
         "Downloading http://127.0.0.1:1/text failed: could not connect"},
        {"no address", "/etc/hostname", DownloadError::Reason::NotAnAddress, "Cannot download /etc/hostname: not an http(s) address"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 2 second limit is shorter than the 5 seconds StepUntilDone allows, so a stuck
        // download ends with its own TimedOut error, which names the problem better than an
        // unfinished task.
        auto task = AsyncTools::DownloadAsStringAsync(c.address, {}, 2s);
        ASSERT_TRUE(StepUntilDone(test, task));
        EXPECT_EQ(ErrorOf(task, c.reason), c.message);
    }
    // Stop comes before join: the thread leaves its listening call only once the server is told to
    // stop.
    untrusted.stop();
    tls.join();
}

TEST(Downloads, ATimeLimitOrACancellationEndsTheWaitAtOnce) {
    Testing::TestEngine test;
    Testing::LoopbackServer server(DownloadRoutes);
    auto started = std::chrono::steady_clock::now();
    auto late = AsyncTools::DownloadAsStringAsync(server.Url("/stall"), {}, 150ms);
    ASSERT_TRUE(StepUntilDone(test, late));
    // The server has not answered yet, so only the 150 ms limit can have ended the task. The bound
    // of 2 seconds leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(ErrorOf(late, DownloadError::Reason::TimedOut), "Downloading " + server.Url("/stall") + " timed out after 150 ms");

    std::stop_source cancel;
    auto dropped = AsyncTools::DownloadAsBytesAsync(server.Url("/stall"), cancel.get_token());
    test.Step(3);
    EXPECT_FALSE(dropped.IsDone());
    cancel.request_stop();
    // No answer is needed from the server: two frames after the request to stop, the wait must be
    // over although the route still holds its reply.
    test.Step(2);
    ASSERT_TRUE(dropped.IsDone());
    EXPECT_EQ(ErrorOf(dropped, DownloadError::Reason::Cancelled), "Downloading " + server.Url("/stall") + " was cancelled");
    EXPECT_EQ(Platform::NextFrameHelper::QueuedCount(), 0u) << "an ended wait checks nothing more";
}

TEST(ExternalProcesses, ExitCodesArriveWithoutBlockingTheFrameLoop) {
    Testing::TestEngine test;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // A program ended by a signal reports 128 plus the signal's number, as shells do: TERM is 15,
    // which gives 143. The comparison run by `test` exits with 0 only if both texts arrive
    // unsplit.
    const std::vector<Case> cases = {
        {{"/bin/true"}, 0},
        {{"/bin/false"}, 1},
        {{"false"}, 1},  // looked up on PATH
        // Each argument arrives whole: a shell would split the text and run the "exit 3".
        {{"/usr/bin/test", "a b; exit 3", "=", "a b; exit 3"}, 0},
        {{"/bin/sh", "-c", "kill -TERM $$"}, 128 + 15},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + std::to_string(c.exitCode));
        auto exited = AsyncTools::Exited(Platform::ExternalProcess::Start(c.arguments));
        ASSERT_TRUE(StepUntilDone(test, exited));
        EXPECT_EQ(exited.Get(), c.exitCode);
    }

    // Frames blocked by the wait would take the program's whole second and a half.
    auto sleeper = Platform::ExternalProcess::Start({"/bin/sleep", "1.5"});
    auto waited = AsyncTools::Exited(sleeper);
    auto before = std::chrono::steady_clock::now();
    test.Step(5);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "frames go on while the program runs";
    EXPECT_FALSE(waited.IsDone());
    ASSERT_TRUE(StepUntilDone(test, waited));
    EXPECT_EQ(waited.Get(), 0);
    EXPECT_EQ(Platform::NextFrameHelper::QueuedCount(), 0u);

    // Awaiting a program that has already exited completes at once, with no frame.
    auto quick = Platform::ExternalProcess::Start({"/bin/false"});
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!quick.HasExited() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    // No frame has been stepped since the program started, so a finished task here can only come
    // from the check made by the call itself.
    auto atOnce = AsyncTools::Exited(quick);
    ASSERT_TRUE(atOnce.IsDone());
    EXPECT_EQ(atOnce.Get(), 1);
}

TEST(ExternalProcesses, AProgramThatCannotStartIsAClearError) {
    Testing::TempDir folder;
    auto notAProgram = (folder.Path() / "notes.txt").string();
    std::ofstream(notAProgram) << "plain text";
    // Replaces the permissions with read and write for the owner. With no execute bit set, the
    // system refuses to run the file, which gives the "Permission denied" case.
    std::filesystem::permissions(notAProgram, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"/nonexistent/program", "x"}, "Cannot start /nonexistent/program: No such file or directory"},
        {{"no-such-program-anywhere"}, "Cannot start no-such-program-anywhere: No such file or directory"},
        {{notAProgram}, "Cannot start " + notAProgram + ": Permission denied"},
        {{}, "Cannot start a process without a program"},
    };
    for (auto& c : cases) {
        try {
            Platform::ExternalProcess::Start(c.arguments);
            // Reaching this line is the failure: the error has to come from Start itself, not
            // later through an exit code.
            ADD_FAILURE() << c.message << ": started";
        } catch (const Platform::ProcessError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
