/*
 * Turns the install's attribution JSON into a typed record and reports it to Firebase as events
 * and user properties. OnConversionData drives the work: ReadAttributionData pulls each member
 * through the small typed readers, and CampaignCategory sorts the campaign name. A missing or null
 * member counts as absent, but a value that cannot be converted throws, so one bad member rejects
 * the whole record before anything reaches Firebase. Exceptions end in CampaignCategory, which
 * then answers "other", or in OnConversionData, which logs them.
 */
#include "analytics/attribution.h"

// Must stand before the include: it maps the generic pcre2_ names to the 8-bit functions, which
// take the bytes of a std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "platform/log.h"
#include "platform/services.h"
#include "platform/util.h"

namespace Corvid::Analytics {

namespace {

using Json = nlohmann::json;

// Names the member but not its value, so the logged message does not repeat the data.
[[noreturn]] void Unreadable(const char* key) { throw std::runtime_error(fmt::format("Attribution member {0} cannot be read", key)); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The member's value, or nullptr when it is missing or null. `anyCase`: members matched by their
// property name also match in another case, as the reader of the original record did.
const Json* Member(const Json& j, const char* key, bool anyCase = false) {
    // The exact spelling wins; the scan for another case runs only when it is absent.
    auto it = j.find(key);
    if (it == j.end() && anyCase)
        for (auto m = j.begin(); m != j.end(); ++m)
            if (EqualsIgnoringCase(m.key(), key)) {
                it = m;
                break;
            }
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}

// Accepts scalars of any kind, because a member may arrive as text or as a bare value: 42 becomes
// "42" and true becomes "True". An array or object throws.
std::optional<std::string> Text(const Json& j, const char* key, bool anyCase = false) {
    auto* v = Member(j, key, anyCase);
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number()) return v->dump();
    if (v->is_boolean()) return std::string(v->get<bool>() ? "True" : "False");
    Unreadable(key);
}

// std::from_chars, except that the WebAssembly build's C++ library (version 13) parses no floating
// point with it: there strtof reads the text, held to what from_chars accepts (no leading space or
// sign '+', no hexadecimal), and the whole text must be consumed.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#ifdef __EMSCRIPTEN__
    if constexpr (std::is_floating_point_v<T>) {
        std::string text(first, last);
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
            text.find_first_of("xX") != std::string::npos)
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        errno = 0;
        T parsed = static_cast<T>(std::strtod(text.c_str(), &end));
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        if (errno == ERANGE) return {first + (end - text.c_str()), std::errc::result_out_of_range};
        value = parsed;
        // The end pointer refers to the local copy, so its offset is moved onto the caller's
        // range; callers compare it with their own end.
        return {first + (end - text.c_str()), std::errc()};
    } else {
        return std::from_chars(first, last, value);
    }
#else
    return std::from_chars(first, last, value);
#endif
}

// Reads a number or a text holding one. An empty text counts as absent, while "12abc" throws
// because parsing stops before the end of the text.
template <class T>
std::optional<T> Number(const Json& j, const char* key, bool anyCase = false) {
    auto* v = Member(j, key, anyCase);
    if (!v) return std::nullopt;
    if (v->is_number()) {
        if constexpr (std::is_integral_v<T>) {
            // A fractional JSON number such as 3.0 is refused for an integer type, since get would
            // silently truncate it.
            if (!v->is_number_integer()) Unreadable(key);
        }
        return v->get<T>();
    }
    if (!v->is_string()) Unreadable(key);
    auto text = v->get<std::string>();
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, error] = FromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) Unreadable(key);
    return value;
}

// Absent means false. A text is accepted in any case, but a number, even 0 or 1, throws.
bool Flag(const Json& j, const char* key) {
    auto* v = Member(j, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        auto text = v->get<std::string>();
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
    }
    Unreadable(key);
}

// "2026-12-24 08:47:06.123", with "T" between date and time and a closing "Z" also read.
std::optional<DateTime> Time(const Json& j, const char* key) {
    auto* v = Member(j, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) Unreadable(key);
    auto text = v->get<std::string>();
    if (text.empty()) return std::nullopt;
    int year, month, day, hour, minute, second, used = 0;
    char separator;
    // The %n conversion stores the characters consumed and is not counted in the 7. For
    // "2026-12-24 08:47:06.123" it gives 19, which leaves ".123" as the rest.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute,
                    &second, &used) != 7 ||
        (separator != ' ' && separator != 'T'))
        Unreadable(key);
    std::string rest = text.substr(static_cast<size_t>(used));
    int millis = 0;
    if (!rest.empty() && rest.front() == '.') {
        size_t digits = 1;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
        // Padding with zeros before taking three digits scales short fractions and cuts long ones:
        // ".5" becomes "5000", then 500 ms, and ".123456" gives 123 ms.
        auto fraction = rest.substr(1, digits - 1) + "000";
        millis = std::stoi(fraction.substr(0, 3));
        rest = rest.substr(digits);
    }
    if (!rest.empty() && rest != "Z") Unreadable(key);
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    // The date check catches impossible days such as 30 February. Second 60 is let through for
    // leap seconds and carries into the next minute in the sum below.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0) Unreadable(key);
    return sys_days{date} + hours{hour} + minutes{minute} + seconds{second} + milliseconds{millis};
}

std::string TimeText(const std::optional<DateTime>& time) {
    if (!time) return "";
    using namespace std::chrono;
    // Rounding down rather than toward zero keeps the time of day positive for dates before 1970.
    // Milliseconds are dropped from the text.
    const auto days = floor<std::chrono::days>(*time);
    const year_month_day date{days};
    const hh_mm_ss clock{floor<seconds>(*time - days)};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

template <class T>
std::string OptionalText(const std::optional<T>& value) {
    return value ? fmt::format("{}", *value) : std::string();
}

// Searches for the pattern anywhere in the subject, ignoring case. Only a plain mismatch returns
// false; a bad pattern or a matching error, such as invalid UTF-8 in the subject, throws. The
// category is written only when the pattern matches and has a group of that name.
bool Matches(const std::string& pattern, const std::string& subject, std::string* category = nullptr) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, void (*)(pcre2_code*)> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), PCRE2_ZERO_TERMINATED, PCRE2_CASELESS | PCRE2_UTF,
                      &error, &offset, nullptr),
        pcre2_code_free);
    if (!code) throw std::runtime_error("Campaign pattern does not compile: " + pattern);
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> match(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), pcre2_match_data_free);
    const int found = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                                  match.get(), nullptr);
    if (found == PCRE2_ERROR_NOMATCH) return false;
    if (found < 0) throw std::runtime_error(fmt::format("Campaign name cannot be matched (error {0})", found));
    if (category) {
        const int group = pcre2_substring_number_from_name(code.get(), reinterpret_cast<PCRE2_SPTR>("category"));
        auto* ranges = pcre2_get_ovector_pointer(match.get());
        // The offsets come in pairs, start at 2 * group and end at 2 * group + 1. For the named
        // group below, which is number 1, those are entries 2 and 3.
        if (group > 0) *category = subject.substr(ranges[2 * group], ranges[2 * group + 1] - ranges[2 * group]);
    }
    return true;
}

std::string Lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

AfAttributionData ReadAttributionData(const std::string& json) {
    Platform::CheckJsonDepth(json);
    const auto j = Json::parse(json);
    if (!j.is_object()) throw std::runtime_error("Attribution data is not an object");
    AfAttributionData d;
    d.ClickTime = Time(j, "click_time");
    d.InstallTime = Time(j, "install_time");
    d.AfStatus = Text(j, "af_status");
    d.ClickId = Text(j, "click_id");
    d.CostCentsUsd = Number<float>(j, "cost_cents_USD");
    d.IsFirstLaunch = Flag(j, "is_first_launch");
    d.AfR = Text(j, "af_r");
    d.Campaign = Text(j, "campaign");
    d.CampaignID = Text(j, "campaign_id");
    d.MediaSource = Text(j, "media_source");
    d.Timestamp = Number<std::int64_t>(j, "Timestamp", true);
    d.AfClickLookback = Text(j, "af_click_lookback");
    d.OrigCost = Number<float>(j, "orig_cost");
    d.AdGroupID = Text(j, "adgroup_id");
    d.Adset = Text(j, "Adset", true);
    d.AdsetID = Text(j, "adset_id");
    d.Cpi = Text(j, "af_cpi");
    d.AfChannel = Text(j, "af_channel");
    return d;
}

// Meant for the log: absent values print as empty text, and the campaign, ad group and adset ids,
// the adset, the cpi and the channel are left out.
std::string ToString(const AfAttributionData& d) {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}, {14}: {15}, "
                       "{16}: {17}, {18}: {19}, {20}: {21}, {22}: {23}",
                       "ClickTime", TimeText(d.ClickTime), "InstallTime", TimeText(d.InstallTime), "AfStatus",
                       d.AfStatus.value_or(""), "ClickId", d.ClickId.value_or(""), "CostCentsUsd",
                       OptionalText(d.CostCentsUsd), "IsFirstLaunch", d.IsFirstLaunch ? "True" : "False", "AfR",
                       d.AfR.value_or(""), "Campaign", d.Campaign.value_or(""), "MediaSource",
                       d.MediaSource.value_or(""), "Timestamp", OptionalText(d.Timestamp), "AfClickLookback",
                       d.AfClickLookback.value_or(""), "OrigCost", OptionalText(d.OrigCost));
}

// Knows two naming schemes. A name starting with "0|" is split at the bars and its fourth part, in
// lower case, is the category: "0|a|b|Install|x" gives "install", and "0|a|b" gives "other". Other
// names are searched for bracketed tags.
std::string CampaignCategory(const std::string& campaign) {
    try {
        if (campaign.starts_with("0|")) {
            std::vector<std::string> parts;
            size_t start = 0;
            for (size_t bar; (bar = campaign.find('|', start)) != std::string::npos; start = bar + 1)
                parts.push_back(campaign.substr(start, bar - start));
            parts.push_back(campaign.substr(start));
            return parts.size() > 3 ? Lower(parts[3]) : "other";
        }
        // The known tags come before the positional rule, so they win wherever they stand:
        // "[US][iOS][x][Value7]" gives "value", not "Value7". The word must directly follow the
        // bracket.
        if (Matches(R"(\[install.*?\])", campaign)) return "install";
        if (Matches(R"(\[purch.*?\])", campaign)) return "purch";
        if (Matches(R"(\[value.*?\])", campaign)) return "value";
        std::string category;
        // Three bracketed tags, with optional spaces after each, are skipped and the fourth is
        // taken as written: "[US] [iOS] [test] [Promo]" gives "Promo", with its case kept.
        if (Matches(R"((?:\[.*?\]\s*?){3}\[(?<category>.*?)\])", campaign, &category)) return category;
        return "other";
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Campaign category not found: ") + e.what());
        return "other";
    }
}

void AttributionReporter::OnConversionData(const std::string& json) {
    using Firebase = Platform::FirebaseAnalyticsService;
    try {
        // Comes before the parse, so data that turns out unreadable still reaches this log call.
        appsFlyer.AfLog("didReceiveConversionData", Platform::Excerpt(json, 2048));
        const auto d = ReadAttributionData(json);
        const std::string campaign = d.Campaign.value_or("");
        const std::string source = d.MediaSource.value_or("");
        // Later launches skip this event but still send the campaign details and properties below.
        // Here a missing cost is sent as 0.
        if (d.IsFirstLaunch)
            firebase.LogEvent("af_first_open", {{Firebase::ParameterCampaign, campaign},
                                                {Firebase::ParameterSource, source},
                                                {"status", d.AfStatus.value_or("")},
                                                {"cost_cents_usd", double{d.CostCentsUsd.value_or(0.0f)}},
                                                {"orig_cost", double{d.OrigCost.value_or(0.0f)}}});
        if (!campaign.empty())
            firebase.LogEvent(Firebase::EventCampaignDetails,
                              {{Firebase::ParameterCampaign, campaign}, {Firebase::ParameterSource, source}});
        // Absent values become empty texts rather than being skipped, so every property is set on
        // each call. A missing cost is therefore "" here, distinct from a real cost of 0.
        const std::pair<const char*, std::string> properties[] = {
            {"af_campaign", campaign},
            {"af_campaign_id", d.CampaignID.value_or("")},
            {"af_cost_cents", OptionalText(d.CostCentsUsd)},
            {"af_orig_cost", OptionalText(d.OrigCost)},
            {"af_media_source", source},
            {"af_status", d.AfStatus.value_or("")},
            {"af_adgroup_id", d.AdGroupID.value_or("")},
            {"af_adset", d.Adset.value_or("")},
            {"af_adset_id", d.AdsetID.value_or("")},
            {"af_cpi", d.Cpi.value_or("")},
            {"af_channel", d.AfChannel.value_or("")},
        };
        for (auto& [name, value] : properties) firebase.SetUserProperty(name, value);
        // Set only on the first launch with a named campaign; later calls leave the property
        // untouched.
        if (d.IsFirstLaunch && !campaign.empty()) firebase.SetUserProperty("af_category", CampaignCategory(campaign));
        Platform::Log::Info(ToString(d));
    } catch (const std::exception& e) {
        // A JSON parse error can quote part of the input, so the message is shortened before it is
        // logged.
        Platform::Log::Error(std::string("Attribution data not processed: ") + Platform::Excerpt(e.what(), 256));
    }
}

}  // namespace Corvid::Analytics
