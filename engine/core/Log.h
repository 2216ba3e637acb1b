// Logging. Messages keep the rich-text colour tags the game writes
// ("<color=green>ok</color>"); a terminal sink turns them into ANSI colours.
// The game is quiet unless logging is switched on (--verbose).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;  // as logged, colour tags included
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Master switch: when off, nothing reaches any sink (the release start-up turns it off).
  static void SetEnabled(bool on);
  static bool Enabled();

  /// Adds a sink; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// Prints to stderr, colour tags as ANSI colours when stderr is a terminal.
  static int AddTerminalSink();

  /// "<color=red>x</color>" -> ANSI escape codes (or plain text when ansi is false).
  static std::string RenderColorTags(std::string_view text, bool ansi);
};

/// Collects every message while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  /// True when some message contains the given text.
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sinkId_;
  bool wasEnabled_;
};

}  // namespace bt
