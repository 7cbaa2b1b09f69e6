#pragma once
// The engine log: one stream of information, warning and error lines.
// Texts are written exactly as given, rich-text colour tags included; each sink decides how to show them.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Static facade over the process-wide sink list, like the engine's own log.
class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(ILogSink* sink);
    static void RemoveSink(ILogSink* sink);
    static void SetEnabled(bool enabled);  // LoggerDisabler switches the whole log off in release builds
    static bool IsEnabled();
};

// Renders "<color=...>" tags as ANSI colours on a terminal, strips them elsewhere.
class TerminalLogSink final : public ILogSink {
public:
    explicit TerminalLogSink(bool colours, LogLevel minimum = LogLevel::Info);
    void Write(const LogEntry& entry) override;

private:
    bool colours;
    LogLevel minimum;
};

// Collects every line while alive; tests assert on the texts that matter.
class LogCapture final : public ILogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

// Rich-text helpers shared by the sinks.
std::string StripRichText(std::string_view text);
std::string RichTextToAnsi(std::string_view text);

}  // namespace Platform
