/*
 * Turns hint script text into steps and back. Parse cuts the text at "+" and hands each piece to
 * ParseStep, which reads the time before the first colon and then takes the tap or the pour route;
 * the first piece that fails ends the whole parse with its message. Tap positions fall back to 0
 * where they can't be read, while pour values are checked strictly.
 */
#include "format/HintScript.h"

#include <cctype>

#include "format/NumberFormat.h"

namespace bt::HintScript {

namespace {

// Keeps empty parts, so n separators give n + 1 parts: "1,,2" becomes "1", "" and "2", and an
// empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

Result<HintStep> ParsePour(const std::string& step, float time, std::string_view body) {
  const std::string form = "hint step \"" + step + "\" is not \"time:pour(x,y,seconds)\"";
  // The size test comes first because front() and back() need a non-empty view and size() - 2
  // would wrap below two.
  if (body.size() < 2 || body.front() != '(' || body.back() != ')') return Result<HintStep>::Fail(form);
  std::vector<std::string> parts = Split(body.substr(1, body.size() - 2), ',');
  if (parts.size() != 3) return Result<HintStep>::Fail(form);
  auto x = ParseFloat(parts[0]), y = ParseFloat(parts[1]), hold = ParseFloat(parts[2]);
  if (!x || !y || !hold) return Result<HintStep>::Fail(form + ": a value is not a number");
  // The negated comparison also refuses a NaN, for which both "> 0" and "> kMaxHoldSeconds" are
  // false.
  if (!(*hold > 0) || *hold > kMaxHoldSeconds)
    return Result<HintStep>::Fail("hint step \"" + step + "\" holds for " + parts[2] +
                                  " s; a pour lasts above 0 and at most " + FormatFloat(kMaxHoldSeconds) + " s");
  return HintStep::Pour(time, {*x, *y}, *hold);
}

}  // namespace

std::vector<std::string> SplitSteps(const std::string& script) {
  // Split would give one empty step here, and ParseStep refuses a step without a colon.
  if (script.empty()) return {};
  return Split(script, '+');
}

Vec2 ToVector2(std::string_view text) {
  if (text.size() < 2) return {0, 0};
  std::vector<std::string> parts = Split(text.substr(1, text.size() - 2), ',');
  if (parts.size() < 2) return {0, 0};
  return {ParseFloat(parts[0]).value_or(0), ParseFloat(parts[1]).value_or(0)};
}

Result<HintStep> ParseStep(const std::string& step) {
  size_t colon = step.find(':');
  auto time = colon == std::string::npos ? std::nullopt : ParseFloat(std::string_view(step).substr(0, colon));
  if (!time) return Result<HintStep>::Fail("hint step \"" + step + "\" is not \"time:(x,y)\"");
  std::string_view rest = std::string_view(step).substr(colon + 1);
  // A word before the bracket names the step's kind; a bare "(x,y)" is a tap.
  size_t word = 0;
  while (word < rest.size() && std::isalpha(static_cast<unsigned char>(rest[word]))) ++word;
  // For "2:(-2,9)" the rest is "(-2,9)": no leading letters, so a tap at (-2, 9).
  if (word == 0) return HintStep::Tap(*time, ToVector2(rest));
  std::string_view kind = rest.substr(0, word);
  if (kind == "pour") return ParsePour(step, *time, rest.substr(word));
  return Result<HintStep>::Fail("hint step \"" + step + "\" has an unknown kind \"" + std::string(kind) +
                                "\" (a step is \"time:(x,y)\" or \"time:pour(x,y,seconds)\")");
}

Result<std::vector<HintStep>> Parse(const std::string& script) {
  std::vector<HintStep> steps;
  for (const std::string& text : SplitSteps(script)) {
    auto step = ParseStep(text);
    if (!step) return Result<std::vector<HintStep>>::Fail(step.error());
    steps.push_back(*step);
  }
  return steps;
}

std::string Format(const HintStep& step) {
  std::string at = FormatFloat(step.at.x) + "," + FormatFloat(step.at.y);
  if (step.kind == HintStep::Kind::Pour)
    return FormatFloat(step.time) + ":pour(" + at + "," + FormatFloat(step.holdSeconds) + ")";
  return FormatFloat(step.time) + ":(" + at + ")";
}

std::string Format(const std::vector<HintStep>& steps) {
  std::string text;
  for (const HintStep& s : steps) {
    // A formatted step holds at least its colon, so the text is empty only before the first step.
    if (!text.empty()) text += "+";
    text += Format(s);
  }
  return text;
}

}  // namespace bt::HintScript
