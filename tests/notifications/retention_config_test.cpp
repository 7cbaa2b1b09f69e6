// The retention reminders' config: time span texts, the entries a remote value may hold, and the
// shipped built-in value with its texts in every language of the kit.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "notifications_app.h"

namespace {

using namespace NotificationsTesting;
using Orvane::Splotter::Notifications::ParseTimeSpan;
using namespace std::chrono;

TEST(RetentionConfig, TimeSpanTextsReadAsTheirDuration) {
    struct Case {
        const char* text;
        // Empty when the text must be refused.
        std::optional<milliseconds> span;
    };
    // The shape is an optional sign, optional days with a dot, then hours, minutes and seconds,
    // with up to seven fraction digits. The fraction is decimal, so .5 is 500 ms and .0250000 is
    // 25 ms. Hours stop at 23 even when days are given, and stray spaces fail the text. A negative
    // span reads here; it is the config entry that refuses it. A day count can be well formed and
    // still too large.
    const Case cases[] = {
        {"00:00:05", 5s},
        {"1.00:00:00", days(1)},
        {"3.12:30:15", days(3) + 12h + 30min + 15s},
        {"00:00:01.5", 1500ms},
        {"00:00:01.0250000", 1025ms},
        {"23:59:59", 23h + 59min + 59s},
        {"-00:01:00", -1min},
        {"3650.00:00:00", days(3650)},
        {"5", std::nullopt},
        {"00:05", std::nullopt},
        {"24:00:00", std::nullopt},
        {"00:60:00", std::nullopt},
        {"00:00:60", std::nullopt},
        {"1.24:00:00", std::nullopt},
        {"00:00:05.", std::nullopt},
        {"00:00:05.12345678", std::nullopt},
        {"1 00:00:00", std::nullopt},
        {"00:00:05 ", std::nullopt},
        {"999999999.00:00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTimeSpan(c.text), c.span);
    }
}

// A remote value with one bad entry fails as a whole, so the built-in list is used instead of part of it.
TEST(RetentionConfig, AnEntryWithoutKeysOrWithADelayThatIsNotAPositiveSpanFailsTheValue) {
    // Builds a list of one valid entry with the given keys overwritten, so a failure below can
    // come only from the changed key.
    auto entry = [](nlohmann::json changes) {
        nlohmann::json e = {{"TitleKey", "t"}, {"TextKey", "x"}, {"TimeInterval", "1.00:00:00"}, {"SmallIcon", "s"}, {"LargeIcon", "l"}};
        e.update(changes);
        return nlohmann::json::array({e});
    };
    // The unchanged entry must read first; otherwise the bad cases could all throw because of the
    // base entry.
    auto good = entry(nlohmann::json::object()).get<std::vector<RetentionNotification>>();
    ASSERT_EQ(good.size(), 1u);
    EXPECT_EQ(good[0].TimeInterval, days(1));
    EXPECT_EQ(good[0].LargeIcon, "l");
    // This entry also has no icons and still reads, so only the two keys and the interval are
    // required.
    auto lowerCase = nlohmann::json::array({{{"titlekey", "t"}, {"textkey", "x"}, {"timeinterval", "00:00:07"}}});
    EXPECT_EQ(lowerCase.get<std::vector<RetentionNotification>>()[0].TimeInterval, 7s)
        << "members match ignoring case, as every config record's do";

    // Null and empty keys fail alike. The interval must be text, above zero and under 3651 days; a
    // bare number is refused even when positive. The last value is a list whose element is not an
    // object.
    const nlohmann::json bad[] = {
        entry({{"TitleKey", ""}}),
        entry({{"TextKey", nullptr}}),
        entry({{"TimeInterval", nullptr}}),
        entry({{"TimeInterval", "00:00:00"}}),
        entry({{"TimeInterval", "-1.00:00:00"}}),
        entry({{"TimeInterval", "3651.00:00:00"}}),
        entry({{"TimeInterval", 86400}}),
        entry({{"TimeInterval", "tomorrow"}}),
        entry({{"TitleKey", 5}}),
        nlohmann::json::array({"not an entry"}),
    };
    for (const auto& value : bad) {
        SCOPED_TRACE(value.dump());
        // Any standard exception will do, so the test does not fix whether the JSON library or the
        // entry's own checks refuse the value.
        EXPECT_THROW(value.get<std::vector<RetentionNotification>>(), std::exception);
    }
}

TEST(RetentionConfig, TheShippedRemindersReadAndEveryTextIsTranslatedInEveryLanguage) {
    // Read straight from the resources folder that the app below also uses. If the file is absent,
    // the parse throws and the test fails.
    std::ifstream in(Platform::Resources::DefaultRoot() / "Configs/retention_notifications_default.json");
    auto reminders = nlohmann::json::parse(in).get<std::vector<RetentionNotification>>();
    // Stops here before the first entry is indexed. Adding or removing a shipped reminder means
    // changing this count.
    ASSERT_EQ(reminders.size(), 3u);
    EXPECT_EQ(reminders[0].TimeInterval, days(1));

    Testing::TempDir data;
    // Started without reminders, since only its localization is needed.
    NotificationsApp app(data.Path(), std::make_shared<ManualClock>());
    for (auto language : app.L10n().GetSupportedLanguages()) {
        app.L10n().SwitchLanguageTo(language);
        for (auto& r : reminders)
            for (auto& key : {r.TitleKey, r.TextKey}) {
                auto text = app.L10n().Localize(key);
                // Getting the key itself back counts as a missing translation, so no shipped text
                // may equal its key.
                EXPECT_FALSE(text.empty() || text == key) << key << " in language " << static_cast<int>(language);
            }
    }
}

}  // namespace
