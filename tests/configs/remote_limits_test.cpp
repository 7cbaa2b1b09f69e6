// The remote-config client against documents and servers that try to exhaust it: nesting, size,
// compressed and endless bodies, long documents, special files, and a remote that never answers.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "platform/services.h"
#include "support/harness.h"
#include "support/misbehaving_server.h"
#include "support/time_growth.h"

namespace {

using namespace std::chrono_literals;
using Platform::ParseParameterDocument;
using Platform::RemoteConfigClient;
using Platform::RemoteConfigError;

std::string DeepArrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string Document(const std::string& parameters) { return "{\"parameters\": {" + parameters + "}}"; }

// The fetch's error, waiting for it with a cap so a broken build fails instead of hanging.
struct Outcome {
    bool done = false;
    bool activated = false;  // the fetch left values to activate
    int code = 0;
    std::string message;
    std::chrono::milliseconds took{};
};

Outcome FetchFrom(const std::string& source) {
    RemoteConfigClient client(source, 2s);
    auto started = std::chrono::steady_clock::now();
    auto fetch = client.FetchAsync(1h);
    while (!fetch.IsDone() && std::chrono::steady_clock::now() - started < 10s) std::this_thread::sleep_for(1ms);
    Outcome out;
    out.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    out.done = fetch.IsDone();
    if (!out.done) return out;
    try {
        fetch.Get();
    } catch (const RemoteConfigError& e) {
        out.code = e.ErrorCode();
        out.message = e.what();
    }
    out.activated = client.ActivateAsync().Get();
    return out;
}

TEST(ParameterDocument, RejectsDocumentsTooDeepOrTooLongBeforeParsing) {
    struct Case {
        const char* name;
        std::string text;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"a deep value", Document("\"score\": " + DeepArrays(100000)), RemoteConfigError::MalformedDocument, "nested deeper than 256"},
        {"deep around the parameters", DeepArrays(300) + Document(""), RemoteConfigError::MalformedDocument, "nested deeper than 256"},
        {"just over the size cap", Document("\"a\": \"" + std::string(Platform::MaxDocumentBytes, 'x') + "\""),
         RemoteConfigError::TooLarge, "larger than 4194304 bytes"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseParameterDocument(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const RemoteConfigError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_LT(std::string(e.what()).size(), 200u);  // never the document itself
        }
    }
    // 255 levels of value inside the two of the document itself still parse.
    auto atLimit = ParseParameterDocument(Document("\"a\": " + DeepArrays(254)));
    ASSERT_EQ(atLimit.parameters.size(), 1u);
    EXPECT_EQ(atLimit.parameters[0].second, DeepArrays(254));
}

TEST(ParameterDocument, LeavesOutValuesAndKeysOverTheirCapsAndKeepsTheRest) {
    const std::string longKey(Platform::MaxKeyBytes + 1, 'k');
    auto parsed = ParseParameterDocument(Document(
        "\"big\": \"" + std::string(Platform::MaxValueBytes + 1, 'v') + "\", \"" + longKey + "\": \"1\", " +
        "\"bigArray\": [\"" + std::string(Platform::MaxValueBytes, 'w') + "\"], \"fits\": \"" +
        std::string(Platform::MaxValueBytes, 'f') + "\", \"small\": 3"));
    ASSERT_EQ(parsed.parameters.size(), 2u);
    EXPECT_EQ(parsed.parameters[0].first, "fits");
    EXPECT_EQ(parsed.parameters[1], (std::pair<std::string, std::string>{"small", "3"}));
    ASSERT_EQ(parsed.rejected.size(), 3u);
    EXPECT_EQ(parsed.rejected[0], "Remote config value of \"big\" is larger than 1048576 bytes; left out");
    EXPECT_NE(parsed.rejected[1].find("is longer than 256 bytes; left out"), std::string::npos);
    EXPECT_LT(parsed.rejected[1].size(), 160u);  // the key is quoted cut short
    EXPECT_NE(parsed.rejected[2].find("\"bigArray\" is larger"), std::string::npos);
}

TEST(ParameterDocument, KeepsDocumentOrderAndParsesALongDocumentInLinearTime) {
    auto repeated = ParseParameterDocument(R"({"parameters": {"b": "1", "a": "2", "b": "3"}, "other": {"x": "y"}})");
    EXPECT_EQ(repeated.parameters,
              (std::vector<std::pair<std::string, std::string>>{{"b", "3"}, {"a", "2"}}));  // first place, last value

    auto longDocument = [](int keys) {
        std::string members;
        for (int i = 0; i < keys; ++i) {  // texts and objects: a parser may be quadratic over either
            members += i ? ", \"k" : "\"k";
            members += std::to_string(keys - i) +
                       (i % 2 ? "\": \"" + std::to_string(i) + "\"" : "\": {\"v\": " + std::to_string(i) + "}");
        }
        return Document(members);
    };
    auto parsed = ParseParameterDocument(longDocument(100000));
    ASSERT_EQ(parsed.parameters.size(), 100000u);
    EXPECT_EQ(parsed.parameters.front().first, "k100000");
    EXPECT_EQ(parsed.parameters.front().second, "{\"v\":0}");
    EXPECT_EQ(parsed.parameters.back(), (std::pair<std::string, std::string>{"k1", "99999"}));

    std::vector<std::string> documents{longDocument(10000), longDocument(100000)};
    auto growth = Testing::TimeGrowth([&](int n) { ParseParameterDocument(documents[n == 100000]); }, 10000, 100000);
    EXPECT_LT(growth, 50.0);  // ten times the keys: ten to twenty times the time; a quadratic step makes it ~80
}

TEST(RemoteConfigClient, MisbehavingServersAreCutAtTheCapsAndNothingIsActivated) {
    Testing::MisbehavingServer server;
    server.Serve("/deep", Document("\"score\": " + DeepArrays(100000)));
    struct Case {
        const char* path;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"/gzip", RemoteConfigError::MalformedDocument, "Content-Encoding \"gzip\""},
        {"/chunked", RemoteConfigError::TooLarge, "sent more than 4194304 bytes"},
        {"/no-length", RemoteConfigError::TooLarge, "sent more than 4194304 bytes"},
        {"/huge-length", RemoteConfigError::TooLarge, "announced 1000000000000 bytes"},
        {"/deep", RemoteConfigError::MalformedDocument, "nested deeper than 256"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto outcome = FetchFrom(server.Url(c.path));
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.code, c.code) << outcome.message;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
        EXPECT_LT(outcome.took, 2s);  // cut by the cap, not by a timeout
        EXPECT_FALSE(outcome.activated);
    }
}

TEST(RemoteConfigClient, ReadsOnlyRegularParameterFilesWithinTheCap) {
    Testing::TempDir files;
    auto fifo = files.Path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto large = files.Path() / "large.json";
    std::ofstream{large};
    std::filesystem::resize_file(large, Platform::MaxDocumentBytes + 1);  // sparse: no disk used
    auto deep = files.Path() / "deep.json";
    std::ofstream(deep) << Document("\"score\": " + DeepArrays(100000));
    struct Case {
        std::string source;
        const char* says;
    };
    const Case cases[] = {
        {fifo.string(), "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {files.Path().string(), "Not a regular file"},
        {large.string(), "larger than 4194304 bytes"},
        {(files.Path() / "missing.json").string(), "no such file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto outcome = FetchFrom(c.source);
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.code, RemoteConfigError::FileUnreadable) << outcome.message;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
    }
    auto deepOutcome = FetchFrom(deep.string());
    EXPECT_EQ(deepOutcome.code, RemoteConfigError::MalformedDocument) << deepOutcome.message;
}

// A server that drips a byte at a time stays inside every read timeout; the fetch's own deadline
// ends it.
TEST(RemoteConfigClient, ADrippingServerIsCutAtTheFetchDeadline) {
    Testing::MisbehavingServer server;
    server.On("/drip", [](const Testing::MisbehavingServer::Send& send, const std::atomic<bool>& stop) {
        if (!send("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\nConnection: close\r\n\r\n")) return;
        while (!stop && send(" ")) std::this_thread::sleep_for(20ms);
    });
    RemoteConfigClient client(server.Url("/drip"), 2s, 300ms);
    auto started = std::chrono::steady_clock::now();
    auto fetch = client.FetchAsync(1h);
    while (!fetch.IsDone() && std::chrono::steady_clock::now() - started < 10s) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(fetch.IsDone());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    try {
        fetch.Get();
        ADD_FAILURE() << "a dripping server must not hold the fetch";
    } catch (const RemoteConfigError& e) {
        EXPECT_EQ(e.ErrorCode(), RemoteConfigError::Cancelled);
        EXPECT_NE(std::string(e.what()).find("took longer than 300 ms"), std::string::npos) << e.what();
    }
}

// A remote that accepts and never answers, over HTTP and during the TLS handshake: destroying the
// client neither waits for it nor lets the abandoned fetch complete anything later.
TEST(RemoteConfigClient, DestroyingTheClientAbandonsAStalledFetchAtOnce) {
    int continuations = 0;
    auto server = std::make_unique<Testing::MisbehavingServer>();
    for (auto* scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        auto client = std::make_unique<RemoteConfigClient>(server->Url("/stall", scheme), 30s);
        auto fetch = client->FetchAsync(1h);
        continuations = 0;
        fetch.Then([&] { ++continuations; });
        std::this_thread::sleep_for(100ms);  // connected and waiting
        EXPECT_FALSE(fetch.IsDone());
        auto started = std::chrono::steady_clock::now();
        client.reset();
        // The destructor waits at most half a second for the fetch thread; the program's promise is
        // an exit within a second of the last frame, on a slow machine too.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
        ASSERT_TRUE(fetch.IsDone());
        try {
            fetch.Get();
            ADD_FAILURE() << "an abandoned fetch must fail";
        } catch (const RemoteConfigError& e) {
            EXPECT_EQ(e.ErrorCode(), RemoteConfigError::Cancelled);
        }
        EXPECT_EQ(continuations, 1);
    }
    // The server goes, the abandoned threads see their connections end and finish on their own.
    server.reset();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(continuations, 1);
}

}  // namespace
