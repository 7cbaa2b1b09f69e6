// The files the game finds in its data folder, as a hostile folder may hold them: "prefs.json" and
// "cache.dat" as pipes, devices, huge or deeply nested files, and leftovers of crashed writers.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "configs/config_cache.h"
#include "configs/configs.h"
#include "platform/prefs.h"
#include "support/harness.h"
#include "support/time_growth.h"

namespace {

using namespace std::chrono_literals;
using Corvid::Configs::CacheIoWorker;
using Corvid::Configs::CacheSave;
using Corvid::Configs::Config;
using Corvid::Configs::DecodeCacheFile;
using Corvid::Configs::EncodeCacheFile;
using Platform::LogCapture;
using Platform::PreferenceStore;

// Puts pipes, links, folders, oversized and deeply nested files where the preference store and the
// cache worker look for their own, and checks that reading ends at once with a short reason,
// logged by the store and thrown by the worker. One table of file makers serves both readers, each
// with its own size cap. The other tests cover the writing side: caps, the backup name, the
// removal of stale temporary files and how encoding and decoding time grows. The nested text is
// built from equal runs of brackets, so two levels give [[]].
std::string Deep(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Widens each char with a zero high byte, which is correct UTF-16 only for ASCII; "{" becomes 7B
// 00.
std::vector<unsigned char> Utf16(const std::string& text) {
    std::vector<unsigned char> bytes;
    for (char c : text) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk when the
// caller goes on.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// What the data folder may hold at one name instead of the file the game wrote.
struct Hostile {
    const char* name;
    // Expects the path to be free, so each case gets a temporary folder of its own.
    std::function<void(const std::filesystem::path&)> make;
    const char* says;  // the reason the log gives
};

// Opening a pipe without a writer can block, and /dev/zero never ends, so a reader has to look at
// the kind of file before it reads. The last case is one byte over the cap, the smallest size that
// must be refused.
std::vector<Hostile> SpecialFiles(std::size_t cap) {
    return {
        {"a named pipe", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Not a regular file"},
        {"a link to /dev/zero", [](auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, "Not a regular file"},
        {"a folder", [](auto& p) { std::filesystem::create_directory(p); }, "Not a regular file"},
        {"a sparse file over the cap",
         [cap](auto& p) {
             // resize_file needs an existing file; growing an empty one leaves a hole that takes
             // up almost no disk space.
             Write(p, "");
             std::filesystem::resize_file(p, cap + 1);
         },
         "larger than"},
    };
}

TEST(PreferenceFileLimits, HostileFilesAreLoggedAndTheStoreStartsEmptyAtOnce) {
    auto cases = SpecialFiles(Platform::MaxPreferenceFileBytes);
    // A parser that recursed once per level could run out of stack on this, so the depth has to be
    // limited before or during parsing.
    cases.push_back({"nested 100,000 deep", [](auto& p) { Write(p, "{\"a\": " + Deep(100000) + "}"); },
                     "JSON nested deeper than 256 levels"});
    cases.push_back({"not an object", [](auto& p) { Write(p, "[1, 2]"); }, "does not hold a JSON object"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        c.make(data.Path() / "prefs.json");
        // The store reads its file in the constructor, so the capture has to start first.
        LogCapture log;
        PreferenceStore prefs(data.Path());
        EXPECT_FALSE(prefs.HasKey("Lang"));
        EXPECT_TRUE(log.Contains("is unreadable; starting with no preferences"));
        EXPECT_TRUE(log.Contains(c.says));
        // The reason must not carry the file's contents into the log.
        for (auto& line : log.Texts(Platform::LogLevel::Error)) EXPECT_LT(line.size(), 300u);
    }
}

TEST(PreferenceFileLimits, AStoreThatWouldOutgrowTheCapIsNotWritten) {
    Testing::TempDir data;
    PreferenceStore prefs(data.Path());
    prefs.SetString("Lang", "French");
    LogCapture log;
    // The value alone is as long as the cap, so its key and quotes push the file over.
    prefs.SetString("blob", std::string(Platform::MaxPreferenceFileBytes, 'x'));
    EXPECT_TRUE(log.Contains("Preferences not saved:"));
    // A new store reads from disk, so these two lines show what was saved and not what the first
    // store holds in memory.
    EXPECT_EQ(PreferenceStore(data.Path()).GetString("Lang"), "French");  // the file on disk still reads
    EXPECT_FALSE(PreferenceStore(data.Path()).HasKey("blob"));
}

TEST(PreferenceFileLimits, AStoredTextThatDoesNotConvertIsQuotedCutShort) {
    Testing::TempDir data;
    PreferenceStore prefs(data.Path());
    // The stored value named "music" is looked up under "local:music", so this plants 100,000
    // characters where a bool is expected.
    prefs.SetString("local:music", std::string(100000, 'y'));
    LogCapture log;
    EXPECT_TRUE(Corvid::Utils::LocalStoredValue<bool>(prefs, "music", true).Value());
    ASSERT_TRUE(log.Contains("is not a bool; the default is stored instead"));
    for (auto& line : log.Texts(Platform::LogLevel::Error)) EXPECT_LT(line.size(), 200u);
}

TEST(CacheFileLimits, HostileFilesFailTheReadAtOnce) {
    auto cases = SpecialFiles(Corvid::Configs::MaxCacheFileBytes);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        c.make(data.Path() / "cache.dat");
        CacheIoWorker worker(data.Path());
        auto read = worker.Read();
        ASSERT_TRUE(read.IsDone());  // no pipe or device holds it
        try {
            // The failure is held in the result and is thrown only here, so the call to Read
            // itself must not throw.
            read.Get();
            ADD_FAILURE() << "read a hostile cache file";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(CacheFileLimits, DecodingRejectsDeepNestingAndNumbersThatDoNotFit) {
    // Wraps the given fields in an otherwise valid cache, so a rejection can only come from the
    // meta.
    auto entry = [](const std::string& meta) {
        return "{\"configs\": {\"score\": {\"meta\": {" + meta + "}, \"value\": \"{}\"}}}";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // 1e30 and 1.5 are floating-point numbers in JSON, 2^40 is an integer too wide for 32 bits,
    // and -2147483649 is one below the smallest that fits. A plain conversion would change such
    // values without a word.
    const Case cases[] = {
        {"nested in the meta", entry("\"abVariant\": " + Deep(100000)), "JSON nested deeper than 256 levels"},
        {"nested at the top", Deep(100000), "JSON nested deeper than 256 levels"},
        {"priority 1e30", entry("\"priority\": 1e30"), "priority that is not a 32-bit integer"},
        {"priority 2^40", entry("\"priority\": 1099511627776"), "priority that is not a 32-bit integer"},
        {"priority below int", entry("\"priority\": -2147483649"), "priority that is not a 32-bit integer"},
        {"priority 1.5", entry("\"priority\": 1.5"), "priority that is not a 32-bit integer"},
        {"a long broken string", "{\"configs\": {\"a\": \"" + std::string(100000, 'x') + "\\q\"}}", "cache.dat is not JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeCacheFile(Utf16(c.text));
            ADD_FAILURE() << "decoded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << Platform::Excerpt(e.what(), 300);
            EXPECT_LT(std::string(e.what()).size(), 300u);
        }
    }
    // The smallest 32-bit value itself must still pass, which pins the limit from the other side.
    auto fits = DecodeCacheFile(Utf16(entry("\"priority\": -2147483648")));
    ASSERT_EQ(fits.configs.size(), 1u);
    EXPECT_EQ(fits.configs[0].second.meta.priority, INT32_MIN);
}

TEST(CacheFileLimits, ALongCacheRoundTripsInOrderInLinearTime) {
    auto table = [](int entries) {
        CacheSave save;
        for (int i = 0; i < entries; ++i) {
            std::string key = "k";
            // Keys count down while values count up, so k30000 comes first with 0 and k1 last with
            // 29999. A table that sorted its keys would put k1 in front.
            key += std::to_string(entries - i);
            save.configs.emplace_back(std::move(key), Config{{}, std::to_string(i)});
        }
        return save;
    };
    // Encoded once beforehand, so the timing below covers decoding alone; the lambda picks the
    // short or the long input by the size it is given.
    std::vector<std::vector<unsigned char>> reads{EncodeCacheFile(table(3000)), EncodeCacheFile(table(30000))};
    auto back = DecodeCacheFile(reads[1]);
    ASSERT_EQ(back.configs.size(), 30000u);
    EXPECT_EQ(back.configs.front().first, "k30000");
    EXPECT_EQ(back.configs.back().first, "k1");
    EXPECT_EQ(back.configs.back().second.value, "29999");

    // Ten times the entries: ten to twenty times the time; an ordered object's lookups make it ~100.
    // Writing has no cap to keep the table short, so it is timed over a longer one.
    EXPECT_LT(Testing::TimeGrowth([&](int n) { DecodeCacheFile(reads[n == 30000]); }, 3000, 30000), 50.0);
    std::vector<CacheSave> writes{table(5000), table(50000)};
    EXPECT_LT(Testing::TimeGrowth([&](int n) { EncodeCacheFile(writes[n == 50000]); }, 5000, 50000), 50.0);
}

// The old file is kept as ".bak" under a second name, so even a huge one costs nothing to keep;
// what is not a regular file (a link planted there) is not kept and never followed.
TEST(CacheFileLimits, TheOldFileIsKeptAsBakWithoutCopyingAndLinksAreNotKept) {
    Testing::TempDir data, elsewhere;
    CacheIoWorker worker(data.Path());
    CacheSave small;
    small.configs.emplace_back("score", Config{{}, "{}"});
    auto cache = data.Path() / "cache.dat", bak = data.Path() / "cache.dat.bak";

    Write(cache, "");
    // 5 GiB with almost no blocks behind it; a byte-by-byte copy would have to go through all of
    // it and is not expected to finish within the two seconds.
    std::filesystem::resize_file(cache, 5ull << 30);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(worker.Write(EncodeCacheFile(small)).Get());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(std::filesystem::file_size(bak), 5ull << 30);
    EXPECT_LT(std::filesystem::file_size(cache), 4096u);

    // Both names are cleared so that the second half starts without a backup, and one found later
    // could only come from the link.
    std::filesystem::remove(cache);
    std::filesystem::remove(bak);
    auto victim = elsewhere.Path() / "victim";
    Write(victim, "precious");
    std::filesystem::create_symlink(victim, cache);
    ASSERT_TRUE(worker.Write(EncodeCacheFile(small)).Get());
    // symlink_status looks at the entry itself; plain status would follow a link and report its
    // target as regular.
    EXPECT_EQ(std::filesystem::symlink_status(cache).type(), std::filesystem::file_type::regular);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(bak)));
    std::ifstream in(victim);
    // Writing through the link would have changed this text, so the cache must have replaced the
    // link and not opened it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

TEST(CacheFileLimits, ACacheOverTheCapIsNotWrittenAndTheOldFileStays) {
    Testing::TempDir data;
    CacheIoWorker worker(data.Path());
    CacheSave small;
    small.configs.emplace_back("score", Config{{}, "{}"});
    ASSERT_TRUE(worker.Write(EncodeCacheFile(small)).Get());
    CacheSave large;
    // Each character takes two bytes in UTF-16, so half the cap in characters already fills it,
    // and the JSON around them goes over.
    large.configs.emplace_back("score", Config{{}, std::string(Corvid::Configs::MaxCacheFileBytes / 2, 'x')});
    LogCapture log;
    EXPECT_FALSE(worker.Write(EncodeCacheFile(large)).Get());
    EXPECT_TRUE(log.Contains("Config cache not written:"));
    // The refused write must come before anything is moved, or the small cache would now be found
    // under the backup name.
    auto bytes = worker.Read().Get();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(DecodeCacheFile(*bytes).configs[0].second.value, "{}");
}

// Leftovers "<name>.tmp.XXXXXX" of writers that died before their rename: old ones of our names go,
// links included (never followed); fresh ones, other names and the targets stay.
TEST(StaleTempFiles, OldLeftoversOfOurNamesAreRemovedAndNothingElse) {
    Testing::TempDir data;
    auto victim = data.Path() / "victim.txt";
    Write(victim, "precious");
    auto old = [](const std::filesystem::path& p) {
        // Leaves the access time alone and sets the modification time an hour back. NOFOLLOW ages
        // the link itself; without it the victim file would be aged instead.
        timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    struct Case {
        const char* name;
        bool link;
        bool aged;
        bool removed;
    };
    // Only two rows go: six letters or digits after "prefs.json.tmp." and an old time. "abc" is
    // too short, "ab-c_d" has six characters but not all letters or digits, and "fresh1" has the
    // right form but was just written, so a live writer may still need it.
    const Case cases[] = {
        {"prefs.json.tmp.a1B2c3", false, true, true},   {"prefs.json.tmp.Zz9Yy8", true, true, true},
        {"prefs.json.tmp.fresh1", false, false, false}, {"prefs.json.tmp.abc", false, true, false},
        {"prefs.json.tmp.ab-c_d", false, true, false},  {"other.json.tmp.a1B2c3", false, true, false},
        {"prefs.json.tmp", false, true, false},         {"prefs.json.bak", false, true, false},
    };
    for (auto& c : cases) {
        auto path = data.Path() / c.name;
        if (c.link) std::filesystem::create_symlink(victim, path);
        else Write(path, "half written");
        if (c.aged) old(path);
    }
    EXPECT_EQ(Platform::RemoveStaleTempFiles(data.Path() / "prefs.json"), 2);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the entry without following it, so a link counts as present or gone on its own,
        // whatever became of its target.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(data.Path() / c.name)), !c.removed);
    }
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

}  // namespace
