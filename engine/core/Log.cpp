/*
 * The level helpers funnel into Write, which passes the entry to the sinks held, with the master
 * switch, in one shared state. Nothing is buffered: a message written while the switch is off or
 * no sink exists is dropped. Terminal sinks translate colour tags as they print, while captures
 * store the raw text and force the switch on for their lifetime.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <map>

namespace bt {

namespace {
struct LogState {
  bool enabled = false;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& State() {
  static LogState s;
  return s;
}

const char* AnsiFor(std::string_view colour) {
  if (colour == "red") return "\x1b[31m";
  if (colour == "green") return "\x1b[32m";
  if (colour == "yellow") return "\x1b[33m";
  if (colour == "blue") return "\x1b[34m";
  if (colour == "cyan") return "\x1b[36m";
  if (colour == "white") return "\x1b[37m";
  return "\x1b[35m";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (!s.enabled || s.sinks.empty()) return;
  // Owns its text, so a sink can copy the entry and keep it after the caller's view has gone.
  LogEntry e{level, std::string(text)};
  // Copy so a sink may remove itself while we dispatch.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(e);
}

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }

int Log::AddSink(Sink sink) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

int Log::AddTerminalSink() {
  // Tested once, when the sink is added; the lambda keeps the answer for each later line.
  bool ansi = isatty(STDERR_FILENO) != 0;
  return AddSink([ansi](const LogEntry& e) {
    const char* prefix = e.level == LogLevel::Error ? "[error] " : e.level == LogLevel::Warning ? "[warn] " : "";
    std::string line = RenderColorTags(e.text, ansi);
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
  });
}

std::string Log::RenderColorTags(std::string_view text, bool ansi) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // For "<color=red>hi" the '>' is at 10, so the colour is the 3 characters from 7 and reading
    // resumes at 11. A tag without '>' is copied as plain text.
    if (text.compare(i, 7, "<color=") == 0) {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view colour = text.substr(i + 7, close - i - 7);
        // Hex colours are not matched to a near ANSI one; they take AnsiFor's fallback, as unknown
        // names do.
        if (!colour.empty() && colour.front() == '#') colour = "magenta";
        if (ansi) out += AnsiFor(colour);
        i = close + 1;
        continue;
      }
    }
    if (text.compare(i, 8, "</color>") == 0) {
      if (ansi) out += "\x1b[0m";
      i += 8;
      continue;
    }
    out += text[i++];
  }
  return out;
}

LogCapture::LogCapture() : wasEnabled_(Log::Enabled()) {
  Log::SetEnabled(true);
  sinkId_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
  // The sink captured this, so it must be gone before entries_ is destroyed.
  Log::RemoveSink(sinkId_);
  Log::SetEnabled(wasEnabled_);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (auto& e : entries_)
    if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace bt
