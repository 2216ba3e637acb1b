/*
 * Turns script text into a timeline of inputs and back. Parse walks the text line by line with a
 * frame cursor: "@F" sets it, "wait" and "tap" push it forward and the other inputs leave it
 * alone, so the inputs come out in frame order without sorting. The first bad line ends the parse
 * with an error. Write gives a plainer form, with a frame on each input and taps and key strokes
 * split into their two halves. The words it writes have to stay words that Parse knows.
 */
#include "app/play/Timeline.h"

#include <charconv>
#include <climits>
#include <system_error>

#include "engine/core/ParseNumber.h"

namespace bt::play {

namespace {

struct KeyEntry {
  Key key;
  const char* name;
};

// Searched from the top both by name and by key. A key left out cannot be used in a script:
// KeyNamed gives Unknown for it, and Parse refuses that.
constexpr KeyEntry kKeys[] = {
    {Key::Escape, "Escape"}, {Key::Back, "Back"}, {Key::Menu, "Menu"}, {Key::Delete, "Delete"},
    {Key::Backspace, "Backspace"}, {Key::Return, "Return"}, {Key::Space, "Space"}, {Key::Tab, "Tab"},
    {Key::LeftControl, "LeftControl"}, {Key::RightControl, "RightControl"}, {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"}, {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"},
    {Key::Down, "Down"}, {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"}, {Key::E, "E"},
    {Key::F, "F"}, {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"}, {Key::L, "L"},
    {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"}, {Key::S, "S"},
    {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"}, {Key::Y, "Y"}, {Key::Z, "Z"},
    {Key::Num0, "Num0"}, {Key::Num1, "Num1"}, {Key::Num2, "Num2"}, {Key::Num3, "Num3"}, {Key::Num4, "Num4"},
    {Key::Num5, "Num5"}, {Key::Num6, "Num6"}, {Key::Num7, "Num7"}, {Key::Num8, "Num8"}, {Key::Num9, "Num9"},
};

// A script's frame counts stay far below what an int holds once summed.
constexpr int kMaxFrame = INT_MAX / 2;

// On failure out keeps its old value, so callers test the result before using it.
bool ReadInt(std::string_view s, long long min, long long max, long long& out) {
  std::optional<long long> v = ParseNumberIn(s, min, max);
  if (v) out = *v;
  return v.has_value();
}

bool ReadFloat(std::string_view s, float& out) { return ReadNumber(s, out) == NumberRead::Ok; }

// The shortest text that reads back as the same float.
std::string FloatText(float v) {
  // 0.1f becomes "0.1", not "0.100000001". The shortest form of a float fits in 32 characters, so
  // the "0" below is only a fallback.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

// Words of a line; a double-quoted word keeps its spaces (\" and \\ inside).
// False when a quote is not closed.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    // A quote counts only at the start of a word: a"b stays one word, while "a b"c gives the two
    // words a b and c. An empty pair of quotes gives an empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // The character after a backslash is taken as it is, so \n gives the letter n, not a line
        // break.
        if (c == '\\' && i < line.size()) {
          w += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w += c;
        }
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(std::move(w));
  }
  return true;
}

std::string QuotedText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Escapes the two characters that SplitWords treats specially inside quotes, so the text reads
    // back unchanged.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const char* KindName(TimedInput::Kind k) {
  switch (k) {
    case TimedInput::Kind::Press: return "press";
    case TimedInput::Kind::Move: return "move";
    case TimedInput::Kind::Release: return "release";
    case TimedInput::Kind::KeyDown: return "keydown";
    case TimedInput::Kind::KeyUp: return "keyup";
    case TimedInput::Kind::Text: return "text";
    case TimedInput::Kind::Scroll: return "scroll";
  }
  return "press";
}

}  // namespace

Key KeyNamed(std::string_view name) {
  for (const KeyEntry& e : kKeys)
    if (name == e.name) return e.key;
  return Key::Unknown;
}

const char* KeyName(Key key) {
  for (const KeyEntry& e : kKeys)
    if (key == e.key) return e.name;
  return "Unknown";
}

Result<Timeline> Timeline::Parse(std::string_view text) {
  using R = Result<Timeline>;
  Timeline t;
  int cursor = 0;
  int lineNo = 0;
  bool sawInput = false, sawSeed = false, sawLevel = false, sawScreen = false;
  size_t pos = 0;
  // The test is <=, so text ending in a newline yields one more, empty line, which is skipped. The
  // last line sets pos to size + 1 to end the loop: for the three characters a, newline, b, pos
  // goes 0, 2, 4.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> w;
    auto fail = [&](const std::string& why) { return R::Fail("line " + std::to_string(lineNo) + ": " + why); };
    if (!SplitWords(line, w)) return fail("a quote is not closed");
    if (w.empty() || w[0][0] == '#') continue;

    // "@F": the frame this line's input happens at.
    size_t at = 0;
    if (w[0][0] == '@') {
      long long f = 0;
      if (!ReadInt(std::string_view(w[0]).substr(1), 0, kMaxFrame, f))
        return fail("\"" + w[0] + "\" is not @ and a frame number (@120)");
      // The same frame again is fine, so several inputs can share one. A step back is refused
      // because TimelinePlayer::QueueDue stops at the first input not yet due, and an earlier one
      // behind it would be queued late.
      if (f < cursor) return fail("@" + std::to_string(f) + " goes back in time (already at frame " + std::to_string(cursor) + ")");
      cursor = static_cast<int>(f);
      at = 1;
      if (w.size() == 1) return fail("@" + std::to_string(f) + " names no input");
    }
    const std::string& op = w[at];
    std::vector<std::string> args(w.begin() + static_cast<long>(at) + 1, w.end());
    // A filled result is the error to return; an empty one means the check passed. The two lambdas
    // below follow the same rule.
    auto argCount = [&](size_t n, const char* form) -> std::optional<R> {
      if (args.size() != n) return fail(op + " takes " + form);
      return std::nullopt;
    };
    // "world X Y" or "screen X Y" starting at args[i].
    auto point = [&](size_t i, TimedInput& in) -> std::optional<R> {
      const char* form = "world X Y or screen X Y";
      if (args.size() != i + 3) return fail(op + " takes " + form);
      if (args[i] == "world") in.space = TimedInput::Space::World;
      else if (args[i] == "screen") in.space = TimedInput::Space::Screen;
      else return fail(op + " takes " + form + ", not \"" + args[i] + "\"");
      if (!ReadFloat(args[i + 1], in.at.x) || !ReadFloat(args[i + 2], in.at.y))
        return fail(op + ": \"" + args[i + 1] + " " + args[i + 2] + "\" is not two numbers");
      if (in.space == TimedInput::Space::Screen && (in.at.x < 0 || in.at.y < 0))
        return fail(op + ": a screen point is at least 0,0");
      return std::nullopt;
    };
    auto header = [&](bool& seen) -> std::optional<R> {
      if (at) return fail(op + " takes no @frame");
      if (seen) return fail(op + " is given twice");
      seen = true;
      return std::nullopt;
    };
    TimedInput in;
    in.frame = cursor;
    if (op == "brimtide-script") {
      // Blank and comment lines may come before it, as they set none of these flags.
      if (lineNo != 1 && (sawInput || sawSeed || sawLevel || sawScreen)) return fail("brimtide-script belongs on the first line");
      if (args.size() != 1 || args[0] != "1") return fail("only version 1 of the format is known (brimtide-script 1)");
    } else if (op == "seed") {
      if (auto e = header(sawSeed)) return *e;
      long long v = 0;
      if (args.size() != 1 || !ReadInt(args[0], 0, UINT32_MAX, v)) return fail("seed takes a whole number from 0 to 4294967295");
      t.seed = static_cast<uint32_t>(v);
    } else if (op == "level") {
      if (auto e = header(sawLevel)) return *e;
      if (auto e = argCount(1, "a level key (level 1001)")) return *e;
      t.level = args[0];
    } else if (op == "screen") {
      if (auto e = header(sawScreen)) return *e;
      long long sw = 0, sh = 0;
      // The lower limit of 1 leaves 0 free to mean that no screen was given, which is what Write
      // tests for.
      if (args.size() != 2 || !ReadInt(args[0], 1, 16384, sw) || !ReadInt(args[1], 1, 16384, sh))
        return fail("screen takes a width and a height in pixels, 1 to 16384 (screen 768 1024)");
      t.screenWidth = static_cast<int>(sw);
      t.screenHeight = static_cast<int>(sh);
    } else if (op == "wait") {
      long long n = 0;
      if (args.size() != 1 || !ReadInt(args[0], 0, kMaxFrame, n)) return fail("wait takes a whole number of frames (wait 60)");
      // The sum is made in long long, so it cannot wrap before the test. With the limit at
      // 1073741823, a wait of 24 at frame 1073741800 is refused and one of 23 is accepted.
      if (cursor + n > kMaxFrame) return fail("the script runs past frame " + std::to_string(kMaxFrame));
      cursor += static_cast<int>(n);
    } else if (op == "press" || op == "move" || op == "tap") {
      if (auto e = point(0, in)) return *e;
      in.kind = op == "move" ? TimedInput::Kind::Move : TimedInput::Kind::Press;
      t.inputs.push_back(in);
      if (op == "tap") {
        // Down for one frame, up the next; the tap takes both.
        TimedInput up = in;
        up.kind = TimedInput::Kind::Release;
        up.frame = cursor + 1;
        t.inputs.push_back(up);
        // A tap at frame 10 presses at 10, releases at 11 and leaves the cursor at 12, so a tap
        // right after it presses on a frame of its own.
        cursor += 2;
      }
    } else if (op == "release") {
      in.kind = TimedInput::Kind::Release;
      // A bare release keeps Space::None, which the player takes as letting go where the finger
      // is.
      if (!args.empty())
        if (auto e = point(0, in)) return *e;
      t.inputs.push_back(in);
    } else if (op == "key" || op == "keydown" || op == "keyup") {
      if (auto e = argCount(1, "a key name (key Escape)")) return *e;
      in.key = KeyNamed(args[0]);
      if (in.key == Key::Unknown) return fail("no key is called \"" + args[0] + "\"");
      in.kind = op == "keyup" ? TimedInput::Kind::KeyUp : TimedInput::Kind::KeyDown;
      t.inputs.push_back(in);
      // Both halves share one frame and the cursor stays, unlike a tap. The down half has to be
      // pushed first, since inputs of equal frame are queued in list order.
      if (op == "key") {
        in.kind = TimedInput::Kind::KeyUp;
        t.inputs.push_back(in);
      }
    } else if (op == "scroll") {
      if (args.size() != 1 || !ReadFloat(args[0], in.scroll)) return fail("scroll takes a number of wheel steps (scroll -1)");
      in.kind = TimedInput::Kind::Scroll;
      t.inputs.push_back(in);
    } else if (op == "text") {
      if (auto e = argCount(1, "one quoted text (text \"1001\")")) return *e;
      in.kind = TimedInput::Kind::Text;
      in.text = args[0];
      t.inputs.push_back(in);
    } else {
      return fail("unknown input \"" + op + "\"");
    }
    if (op != "brimtide-script" && op != "seed" && op != "level" && op != "screen") sawInput = true;
    // Counting the cursor lets a closing wait extend the timeline: a release at frame 10 and then
    // "wait 60" give a length of 70.
    t.length = std::max(t.length, cursor);
    if (!t.inputs.empty()) t.length = std::max(t.length, t.inputs.back().frame);
  }
  return t;
}

// Inputs are written in list order and Parse refuses frames that go back, so they have to be in
// frame order for the text to be read again.
std::string Timeline::Write() const {
  std::string out = "brimtide-script 1\n";
  // Asks whether a seed is present, not whether it is nonzero, so a seed of 0 is written too.
  if (seed) out += "seed " + std::to_string(*seed) + "\n";
  if (!level.empty()) out += "level " + level + "\n";
  if (screenWidth > 0 && screenHeight > 0)
    out += "screen " + std::to_string(screenWidth) + " " + std::to_string(screenHeight) + "\n";
  int last = 0;
  for (const TimedInput& in : inputs) {
    out += "@" + std::to_string(in.frame) + " " + KindName(in.kind);
    switch (in.kind) {
      case TimedInput::Kind::Press:
      case TimedInput::Kind::Move:
      case TimedInput::Kind::Release:
        // With no space given the point is left out, a form Parse accepts for release alone.
        if (in.space != TimedInput::Space::None)
          out += std::string(in.space == TimedInput::Space::World ? " world " : " screen ") + FloatText(in.at.x) + " " +
                 FloatText(in.at.y);
        break;
      case TimedInput::Kind::KeyDown:
      case TimedInput::Kind::KeyUp: out += std::string(" ") + KeyName(in.key); break;
      case TimedInput::Kind::Text: out += " " + QuotedText(in.text); break;
      case TimedInput::Kind::Scroll: out += " " + FloatText(in.scroll); break;
    }
    out += "\n";
    last = in.frame;
  }
  // Keeps the frames after the last input. A tap at 10 has its release at 11 and a length of 12,
  // so "wait 1" follows and Parse arrives at 12 again.
  if (length > last) out += "wait " + std::to_string(length - last) + "\n";
  return out;
}

}  // namespace bt::play
