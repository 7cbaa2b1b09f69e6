// The preference store file and LocalStoredValue<T> over it.

#include <gtest/gtest.h>

#include <fstream>

#include "configs/configs.h"
#include "platform/prefs.h"
#include "support/harness.h"

namespace PrefsTest {
// The implicit numbers matter: English is 0, French 1 and German 2, and a test below reads the
// stored text "1" as French.
enum class Language { English, French, German };
CORVID_CONFIG_ENUM(Language, {Language::English, "English"}, {Language::French, "French"}, {Language::German, "German"})
}  // namespace PrefsTest

namespace {

using Corvid::Utils::LocalStoredValue;
using Platform::LogCapture;
using Platform::PreferenceStore;
using PrefsTest::Language;

// Reads the raw text without going through PreferenceStore, so a check on the file does not depend
// on the store's own parsing. A file that cannot be opened gives an empty string.
std::string ReadStoreFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PreferenceStore, WritesEveryChangeAtOnceAndReadsItBack) {
    Testing::TempDir data;
    {
        // The inner block destroys this store before the next one opens, so the values read later
        // can only have come from the file.
        PreferenceStore prefs(data.Path());
        EXPECT_FALSE(prefs.HasKey("Lang"));
        EXPECT_EQ(prefs.GetString("Lang", "none"), "none");
        prefs.SetString("Lang", "French");
        prefs.SetInt("level", 12);
        prefs.SetString("number_text", "34");
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
    }
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "prefs.json.tmp"));
    PreferenceStore reopened(data.Path());
    EXPECT_EQ(reopened.GetString("Lang", ""), "French");
    // Numbers and texts convert both ways on reading: the stored 12 is also readable as "12", and
    // the text "34" as 34.
    EXPECT_EQ(reopened.GetInt("level", 0), 12);
    EXPECT_EQ(reopened.GetString("level", ""), "12");
    EXPECT_EQ(reopened.GetInt("number_text", 0), 34);
    EXPECT_EQ(reopened.GetInt("Lang", -1), -1);  // not a number: the default
    EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST(PreferenceStore, UnreadableFileIsLoggedAndStartsEmpty) {
    Testing::TempDir data;
    // The JSON breaks off inside a string, as after an interrupted write.
    std::ofstream(data.Path() / "prefs.json") << "{\"Lang\": \"Fre";
    // Started before the store, because the file is read and the message logged during
    // construction.
    LogCapture log;
    PreferenceStore prefs(data.Path());
    EXPECT_FALSE(prefs.HasKey("Lang"));
    EXPECT_TRUE(log.Contains("is unreadable; starting with no preferences"));
    prefs.SetInt("x", 1);
    // A second store reads the file afresh, which shows that the unreadable content was replaced
    // by a valid document.
    EXPECT_EQ(PreferenceStore(data.Path()).GetInt("x", 0), 1);
}

TEST(LocalStoredValue, StoresTheDefaultAtOnceAndEveryWriteWithItsCallback) {
    Testing::TempDir data;
    PreferenceStore prefs(data.Path());
    std::vector<bool> seen;
    // The constructor stores the default under "local:" plus the name and calls back once, before
    // any SetValue.
    LocalStoredValue<bool> music(prefs, "music", [&](const bool& v) { seen.push_back(v); }, true);
    EXPECT_EQ(prefs.GetString("local:music", ""), "True");  // written before any change
    EXPECT_EQ(seen, std::vector<bool>{true});               // the owner applies the state at creation

    music.SetValue(false);
    music.SetValue(false);  // the same value again still stores and calls back
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
    EXPECT_NE(ReadStoreFile(data.Path() / "prefs.json").find("\"local:music\": \"False\""), std::string::npos);

    // The default is true, but the entry stored by the first object wins, so the value is false.
    LocalStoredValue<bool> again(prefs, "music", true);
    EXPECT_FALSE(again.Value());
}

TEST(LocalStoredValue, ReadsStoredTextsAndReplacesOnesThatDoNotConvert) {
    Testing::TempDir data;
    PreferenceStore prefs(data.Path());
    // Booleans are written as "True" and "False" but read in lowercase too.
    prefs.SetString("local:lower", "true");
    prefs.SetString("local:yes", "yes");
    prefs.SetString("local:lang", "German");
    prefs.SetString("local:lang_number", "1");
    prefs.SetString("local:lang_bad", "Klingon");
    prefs.SetString("local:count", "12x");

    EXPECT_TRUE(LocalStoredValue<bool>(prefs, "lower", false).Value());
    EXPECT_EQ(LocalStoredValue<Language>(prefs, "lang", Language::English).Value(), Language::German);
    EXPECT_EQ(LocalStoredValue<Language>(prefs, "lang_number", Language::English).Value(), Language::French);

    LogCapture log;
    EXPECT_FALSE(LocalStoredValue<bool>(prefs, "yes", false).Value());
    EXPECT_EQ(LocalStoredValue<Language>(prefs, "lang_bad", Language::English).Value(), Language::English);
    // The whole text has to be a number: "12x" is not read as 12 but replaced by the default 5.
    EXPECT_EQ(LocalStoredValue<int>(prefs, "count", 5).Value(), 5);
    EXPECT_TRUE(log.Contains("Failed to convert type bool to string"));
    EXPECT_TRUE(log.Contains("Failed to convert type Language to string"));
    // Written back, so the next launch reads a good entry.
    EXPECT_EQ(prefs.GetString("local:yes", ""), "False");
    EXPECT_EQ(prefs.GetString("local:lang_bad", ""), "English");
    EXPECT_EQ(prefs.GetString("local:count", ""), "5");
}

}  // namespace
