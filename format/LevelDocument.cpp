/*
 * Builds level document text from finished records and reads such text back into a hint and a list
 * of JSON records. Write fills the template by replacing its two placeholders. Read goes from
 * cheap to costly: blank text, nesting depth, the parse itself, then shape and count limits, and
 * it moves the records out only once all of these have passed. The first check that fails decides
 * the message.
 */
#include "format/LevelDocument.h"

#include <algorithm>

#include "format/JsonText.h"
#include "format/LevelLimits.h"

namespace bt {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Continues after the inserted text, so a replacement that contains the placeholder is not
    // expanded again and the loop ends.
    at += to.size();
  }
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string LevelDocument::Write(const std::vector<std::string>& records, std::string_view tutorialHint) {
  if (records.empty()) return "";
  std::string content;
  for (size_t i = 0; i < records.size(); ++i) {
    if (i) content += ',';
    content += records[i];
  }
  std::string doc(kTemplate);
  // Content first: a hint that happens to hold "%content%" then stays text.
  ReplaceAll(doc, "%content%", content);
  // The hint is plain text and needs escaping, or a quote in it would end the JSON string; records
  // go in raw because they are JSON already.
  ReplaceAll(doc, "%tutorialHint%", EscapeJsonString(tutorialHint));
  return doc;
}

Result<LevelDocument> LevelDocument::Read(std::string_view text) {
  using R = Result<LevelDocument>;
  LevelDocument doc;
  // Must come before the parse, which would refuse an empty text as invalid JSON.
  if (IsBlank(text)) return doc;
  // Checked on the text, before parsing: writing a tree back out recurses
  // per level, and a hostile document nested thousands deep overflowed the stack.
  if (!JsonNestingWithin(text, limits::kMaxDocumentDepth))
    return R::Fail("level document nests deeper than " + std::to_string(limits::kMaxDocumentDepth) + " levels");
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return R::Fail("level document is not valid JSON");
  if (!json.is_object()) return R::Fail("level document is not a JSON object");
  auto root = json.find("root");
  if (root == json.end()) return R::Fail("level document lacks \"root\"");
  if (!root->is_array()) return R::Fail("level document's \"root\" is not an array");
  if (root->size() > limits::kMaxObjects)
    return R::Fail("level document has " + std::to_string(root->size()) + " object records; a level holds at most " +
                   std::to_string(limits::kMaxObjects));
  // Records that are not objects, or have no "type", pass through here uncounted rather than
  // failing the document.
  const size_t ducks = static_cast<size_t>(std::count_if(root->begin(), root->end(), [](const Json& r) {
    auto type = r.is_object() ? r.find("type") : r.end();
    return r.is_object() && type != r.end() && *type == "Duck";
  }));
  if (ducks > limits::kMaxDucks)
    return R::Fail("level document has " + std::to_string(ducks) + " ducks; a level holds at most " +
                   std::to_string(limits::kMaxDucks));
  auto hint = json.find("tutorialHint");
  if (hint != json.end() && !hint->is_null()) {
    if (!hint->is_string()) return R::Fail("level document's \"tutorialHint\" is not a string");
    doc.tutorialHint = hint->get<std::string>();
    // Steps are joined by "+", so 63 of them make 64 steps, the most allowed.
    const size_t steps = static_cast<size_t>(std::count(doc.tutorialHint->begin(), doc.tutorialHint->end(), '+')) + 1;
    if (steps > limits::kMaxHintSteps)
      return R::Fail("level document's \"tutorialHint\" has " + std::to_string(steps) + " steps; at most " +
                     std::to_string(limits::kMaxHintSteps));
  }
  doc.root.reserve(root->size());
  // Moving leaves the parsed tree's records empty, so anything that inspects them, like the duck
  // count, has to run earlier.
  for (auto& record : *root) doc.root.push_back(std::move(record));
  return doc;
}

}  // namespace bt
