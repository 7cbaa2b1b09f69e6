// Files and texts from outside: only regular files, never past a cap, never through a planted link,
// and depth checked before a recursive parser runs.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/prefs/atomic_file.h"
#include "platform/util/outside_input.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;

// Puts real files, a pipe and a symbolic link into a scratch folder and runs the reading and
// writing helpers on them, while the depth and excerpt checks work on plain strings. The folder is
// named after the process id, so test processes running side by side stay apart, but two of these
// objects must not live at once in one process. The constructor first clears whatever an earlier
// run with the same id left behind.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("outside_input_" + std::to_string(::getpid()));
    TempFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
};

TEST(ReadRegularFile, ReadsRegularFilesWithinTheCapOnly) {
    TempFolder folder;
    auto small = folder.Write("small", "hello");
    auto big = folder.Write("big", std::string(5000, 'x'));
    fs::path fifo = folder.path / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // The cap is inclusive: five bytes pass a cap of 5. A missing file gives no value while an
    // empty one gives an empty string, so callers can tell the two apart.
    EXPECT_EQ(ReadRegularFile(small, 5), "hello");
    EXPECT_EQ(ReadRegularFile(folder.path / "missing", 5), std::nullopt);
    EXPECT_EQ(ReadRegularFile(folder.Write("empty", ""), 5), "");

    struct Refused {
        fs::path file;
        std::string says;
    };
    // The big file is a single byte over the cap of 4999. The pipe has no writer and /dev/zero
    // never ends, so both must be refused by kind before any reading starts.
    for (const auto& row : std::vector<Refused>{{big, "larger than 4999 bytes"},
                                                {fifo, "Not a regular file"},
                                                {"/dev/zero", "Not a regular file"},
                                                {folder.path, "Not a regular file"}}) {
        auto started = std::chrono::steady_clock::now();
        try {
            ReadRegularFile(row.file, 4999);
            // Reached only when the call returned instead of throwing.
            ADD_FAILURE() << row.file << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(row.says), std::string::npos) << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << row.file << " blocked";
    }
}

TEST(CheckJsonDepth, CountsBracketsOutsideStringsOnly) {
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(CheckJsonDepth(nested(4), 4));
    EXPECT_THROW(CheckJsonDepth(nested(5), 4), std::runtime_error);
    // Nothing is ever closed here, so the check has to fail on the way down.
    EXPECT_THROW(CheckJsonDepth(std::string(100000, '['), 256), std::runtime_error);
    // The second string starts with an escaped quote. Taken as the string's end, it would let
    // seven braces count against a limit of 2.
    EXPECT_NO_THROW(CheckJsonDepth(R"({"a": "[[[[[[[[", "b": "\"{{{{{{{"})", 2)) << "brackets inside strings";
    EXPECT_NO_THROW(CheckJsonDepth(R"([1], [2], [3], {"x": [4]})", 2)) << "depth falls back after closing";
    // The backslash is itself escaped, so the quote after it closes the string. The brackets that
    // follow then count: one object and three lists make 4, over the limit of 3.
    EXPECT_THROW(CheckJsonDepth(R"({"a": "\\", "b": [[[]]]})", 3), std::runtime_error) << "escaped backslash ends";
}

TEST(Excerpt, ShortPrefixOnACharacterBoundary) {
    EXPECT_EQ(Excerpt("short"), "short");
    // Eight letters are kept and the three-byte ellipsis comes on top of the limit.
    EXPECT_EQ(Excerpt(std::string(1000, 'a'), 8), "aaaaaaaa\xE2\x80\xA6");
    // The accented letter takes bytes 3 and 4, so a limit of 3 falls back to two bytes.
    EXPECT_EQ(Excerpt("ab\xC3\xA9z", 3), "ab\xE2\x80\xA6") << "a two-byte character is not split";
    EXPECT_EQ(Excerpt("a\nb\x01", 10), "a b ");
}

TEST(WriteFileAtomically, NeverWritesThroughAPlantedTemporaryLink) {
    TempFolder folder;
    auto victim = folder.Write("victim", "keep me");
    auto target = folder.path / "prefs.json";
    // A writer using this fixed temporary name would follow the link and overwrite the victim.
    fs::create_symlink(victim, folder.path / "prefs.json.tmp");

    WriteFileAtomically(target, "{\"a\":1}");
    // With the last argument true, the content being replaced is kept as prefs.json.bak.
    WriteFileAtomically(target, "{\"a\":2}", true);

    EXPECT_EQ(*ReadRegularFile(victim, 100), "keep me");
    EXPECT_EQ(*ReadRegularFile(target, 100), "{\"a\":2}");
    EXPECT_EQ(*ReadRegularFile(folder.path / "prefs.json.bak", 100), "{\"a\":1}");
    int leftovers = 0;
    // The dot at the end of the prefix leaves the planted link itself out of the count.
    for (auto& entry : fs::directory_iterator(folder.path))
        if (entry.path().filename().string().starts_with("prefs.json.tmp.")) ++leftovers;
    EXPECT_EQ(leftovers, 0) << "the temporary file is renamed, not left behind";
}

TEST(CreateTempBeside, EachCallIsANewFile) {
    TempFolder folder;
    auto a = CreateTempBeside(folder.path / "save.dat");
    auto b = CreateTempBeside(folder.path / "save.dat");
    EXPECT_NE(a.path, b.path);
    // Staying in the target's folder keeps both names on one file system, which a rename needs.
    // The descriptors belong to the caller, who closes them below.
    EXPECT_EQ(a.path.parent_path(), folder.path);
    EXPECT_TRUE(a.path.filename().string().starts_with("save.dat.tmp."));
    ::close(a.fd);
    ::close(b.fd);
}

}  // namespace
