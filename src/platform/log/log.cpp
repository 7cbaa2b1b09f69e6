/*
 * Passes log lines to a process-wide list of sinks and converts rich-text tags for display. The
 * level shortcuts go through Log::Write, which builds one entry and hands it to the sinks in the
 * order they were added, under the list's mutex. TerminalLogSink prints an entry with its tags
 * turned into ANSI codes or removed, while LogCapture stores it untouched under a mutex of its
 * own. Both text converters rely on TagLength to decide what counts as a tag.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>

namespace Platform {
namespace {

struct SinkList {
    std::mutex mutex;
    std::vector<ILogSink*> sinks;
};

// A function-local static is made on first use, so code running during static initialisation can
// already log or add a sink.
SinkList& Sinks() {
    static SinkList list;
    return list;
}

std::atomic<bool> enabled{true};

// Finds a tag such as "<color=red>", "</color>", "<b>", "</b>" starting at pos; returns its length or 0.
size_t TagLength(std::string_view text, size_t pos) {
    static constexpr std::string_view tags[] = {"</color>", "<b>", "</b>", "<i>", "</i>"};
    for (auto tag : tags)
        if (text.substr(pos, tag.size()) == tag) return tag.size();
    if (text.substr(pos, 7) == "<color=") {
        // For "<color=red>" at position 0 the bracket is at 10 and the length is 11. With no
        // closing bracket the result is 0, and the text is kept as ordinary characters.
        auto end = text.find('>', pos);
        if (end != std::string_view::npos) return end - pos + 1;
    }
    return 0;
}

const char* AnsiFor(std::string_view colour) {
    static const std::map<std::string_view, const char*> codes = {
        {"red", "\x1b[31m"},    {"green", "\x1b[32m"},  {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
        {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},  {"orange", "\x1b[33m"},
        {"grey", "\x1b[90m"},   {"gray", "\x1b[90m"},   {"lime", "\x1b[92m"},
    };
    auto it = codes.find(colour);
    // A name outside the table, a hex colour for example, selects the terminal's default
    // foreground.
    return it == codes.end() ? "\x1b[39m" : it->second;
}

}  // namespace

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (auto n = TagLength(text, i)) {
            i += n;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

std::string RichTextToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        if (auto n = TagLength(text, i)) {
            auto tag = text.substr(i, n);
            if (tag.starts_with("<color=")) {
                // Drops the 7 characters of "<color=" and the final ">": the 11 characters of
                // "<color=red>" leave 3, "red".
                auto colour = tag.substr(7, tag.size() - 8);
                // The size check keeps a lone quote from being taken as both the opening and the
                // closing one.
                if (colour.size() >= 2 && colour.front() == '"' && colour.back() == '"')
                    colour = colour.substr(1, colour.size() - 2);
                out += AnsiFor(colour);
            } else if (tag == "</color>") {
                // No stack of colours is kept: a closing tag goes back to the default foreground
                // even inside another colour tag.
                out += "\x1b[39m";
            } else if (tag == "<b>") {
                out += "\x1b[1m";
            } else if (tag == "</b>") {
                out += "\x1b[22m";
            }
            // Italic tags match none of the branches above, so they are skipped without output.
            i += n;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    // Relaxed order is enough because the flag guards no other data.
    if (!enabled.load(std::memory_order_relaxed)) return;
    LogEntry entry{level, std::string(text)};
    auto& list = Sinks();
    // Held while the sinks run, so a sink must not log, add or remove sinks from its Write: the
    // mutex is not recursive and the thread would block on itself.
    std::lock_guard lock(list.mutex);
    for (auto* sink : list.sinks) sink->Write(entry);
}

// The list does not own the sink, which must be removed before it is destroyed. A sink added twice
// gets each line twice, and one RemoveSink call takes out both entries.
void Log::AddSink(ILogSink* sink) {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    list.sinks.push_back(sink);
}

void Log::RemoveSink(ILogSink* sink) {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    std::erase(list.sinks, sink);
}

void Log::SetEnabled(bool value) { enabled.store(value); }
bool Log::IsEnabled() { return enabled.load(); }

TerminalLogSink::TerminalLogSink(bool colours, LogLevel minimum) : colours(colours), minimum(minimum) {}

void TerminalLogSink::Write(const LogEntry& entry) {
    if (entry.level < minimum) return;
    // Indexed by the level's numeric value, so the order must follow LogLevel. Info lines carry no
    // prefix.
    static constexpr const char* prefixes[] = {"[debug] ", "", "[warning] ", "[error] "};
    auto* stream = entry.level >= LogLevel::Warning ? stderr : stdout;
    auto body = colours ? RichTextToAnsi(entry.text) : StripRichText(entry.text);
    std::fprintf(stream, "%s%s\n", prefixes[static_cast<int>(entry.level)], body.c_str());
    std::fflush(stream);
}

LogCapture::LogCapture() { Log::AddSink(this); }
// Waits for the list's mutex, so a Write in progress on another thread ends before the entries are
// destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(const LogEntry& entry) {
    std::lock_guard lock(mutex);
    entries.push_back(entry);
}

// Returns a copy, which the caller can read without the lock while other threads go on logging.
std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex);
    return entries;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (auto& e : entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}

// Searches the raw text with its tags, at every level. An empty fragment matches as soon as there
// is one entry.
bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex);
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
}

}  // namespace Platform
