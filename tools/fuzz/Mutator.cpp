/*
 * Damages level documents and packs at random, and converts packs between bytes and key/document
 * pairs. MutateDocument and MutatePack each apply one to three random steps and undo a step that
 * makes the input too large. Pack steps either work on the raw bytes or go through DecodePack,
 * change the pairs and write them back with EncodePack, and some hand one document to
 * MutateDocument. All choices come from the caller's Rng, so adding, removing or reordering draws
 * changes what a given seed and index produce.
 */
#include "tools/fuzz/Mutator.h"

#include <cstdint>
#include <string_view>

namespace bt::fuzz {

namespace {

// Numbers a level author or a damaged file could hold that the physics and
// the counts behind records must survive.
constexpr const char* kExtremeNumbers[] = {
    "1e10", "1e19", "1e38", "-1e10", "-1e19", "-1e38", "3.4028235e38", "3.5e38", "1e39", "1e308", "1e400",
    "-1", "0", "-0", "1e-45", "1e-38", "2147483647", "-2147483648", "2147483648", "4294967296",
    "9007199254740993", "NaN", "\"NaN\"", "\"Infinity\"", "\"-inf\"", "\"1e38\"", "\"1e19\"", "\" 1 \"",
    "\"\"", "\"0x10\"", "null", "true", "[]", "{}", "360", "-360", "1e5", "100000", "0.0001", "1e-7",
};

// Strings that steer a record to another kind, variant or path shape.
constexpr const char* kStrings[] = {
    "Primitives", "Duck", "Bathtub", "Rope", "Water2D", "Container", "Teeterboard", "Portal", "Block", "Fan",
    "MoveCube", "Conveyor", "TriggerObj", "HintObj", "Spring", "Balloon", "PoleCaster", "Serration",
    "InteractObj", "", "Wall", "Box", "Ball", "Double", "Wide", "Plank", "Fixed", "Wave", "Trigger",
    "0|0", "1|0|-1|0", "1|7|4|7|", "|", "||||", "1e38|1e38", "NaN|1", "-1|0|1", "tutorial_1", "hint_1",
    "%content%", "%tutorialHint%", "\\u0000", "\\\"", "\\\\", "\\ud800", "\\udc00x", "1.5:(3,1)+4:(1,1)",
    "+", "::((", "../../x", "\xc3\xa9", "\xe6\xb0\xb4",
};

constexpr const char kInterestingBytes[] = "{}[]\":,.-+eE0123456789 \\\n\t";

constexpr int kNestDepths[] = {2, 10, 100, 1000, 3000, 6000, 20000};
// How many copies of a record a duplication makes, up to the run's limit.
constexpr int kCopies[] = {1, 2, 3, 10, 30, 100, 300, 1000, 3000};

int Copies(Rng& rng, int limit) {
  int n = rng.Pick(kCopies);
  // With a limit of 100, the choices 300, 1000 and 3000 all become 100.
  return n > limit ? limit : n;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Start and length of every run of number characters that holds a digit.
std::vector<std::pair<size_t, size_t>> NumberTokens(const std::string& s) {
  std::vector<std::pair<size_t, size_t>> out;
  for (size_t i = 0; i < s.size();) {
    // A token can't start with an exponent letter, so the e in "speed" is passed over while "1e10"
    // stays one token. Digits inside strings count too: "0|0" holds two tokens.
    if (!IsNumberChar(s[i]) || (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      continue;
    }
    size_t j = i;
    bool digit = false;
    while (j < s.size() && IsNumberChar(s[j])) digit |= IsDigit(s[j++]);
    // Drops runs without a digit, such as a lone minus.
    if (digit) out.emplace_back(i, j - i);
    i = j;
  }
  return out;
}

// Start and length of every quoted string's content (escapes honoured).
std::vector<std::pair<size_t, size_t>> StringTokens(const std::string& s) {
  // Keys and values both count. In {"a\"b":1} the content starts at 2 and has length 4, because
  // the backslash step jumps over the escaped quote.
  std::vector<std::pair<size_t, size_t>> out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '"') continue;
    size_t j = i + 1;
    while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
    // An unclosed string ends the scan and is not reported.
    if (j >= s.size()) break;
    out.emplace_back(i + 1, j - i - 1);
    // Resuming after the closing quote keeps it from being taken as the next opening one.
    i = j;
  }
  return out;
}

}  // namespace

// The index must point at an opening brace or bracket. Both kinds share one depth count, and those
// inside strings are skipped: in {"a":[1]} from 0 the depth goes 1, 2, 1, 0 and the result is 8.
// Unbalanced text gives npos.
size_t MatchingClose(const std::string& s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      ++i;
      while (i < s.size() && s[i] != '"') i += s[i] == '\\' ? 2 : 1;
      continue;
    }
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      if (--depth == 0) return i;
    }
  }
  return std::string::npos;
}

namespace {

// Braces inside strings are found too, so a position need not start a real record.
std::vector<size_t> Positions(const std::string& s, char c) {
  std::vector<size_t> out;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == c) out.push_back(i);
  return out;
}

char RandomByte(Rng& rng) {
  // The minus one leaves out the literal's terminating zero.
  if (rng.OneIn(2)) return kInterestingBytes[rng.Below(sizeof kInterestingBytes - 1)];
  return static_cast<char>(rng.Below(256));
}

// The count must not be negative, as it is cast to an unsigned size for the reserve.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A path of points "x|y|x|y..." as ropes and moving cubes carry, often long.
std::string PathString(Rng& rng) {
  // Counts single numbers, not pairs. Doubling and the even modulus keep it even, so each x has
  // its y: 1 gives 2, 1000 gives 2000 and 3000 gives 1996.
  const int points = rng.Pick(kCopies) * 2 % 2002;
  std::string out;
  for (int i = 0; i < points; ++i) {
    if (i) out += '|';
    // Ordinary numbers lie between -20 and 20. Some extremes carry their own quotes and so end the
    // surrounding string early.
    out += rng.OneIn(8) ? rng.Pick(kExtremeNumbers) : std::to_string(static_cast<int>(rng.Below(41)) - 20);
  }
  return out;
}

// A TriggerObj whose companion is another TriggerObj, `depth` times.
std::string NestedTrigger(int depth) {
  const std::string head = R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"","type":"TriggerObj","Other":)";
  const std::string leaf = R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"","type":"Primitives"})";
  // Each head leaves one brace open, so depth 2 gives head, head, leaf and "}}".
  return Repeat(head, depth) + leaf + std::string(static_cast<size_t>(depth), '}');
}

void MutateDocumentOnce(std::string& s, const std::vector<std::string>& seeds, Rng& rng, const MutationLimits& limits) {
  // Kinds with several case labels are drawn more often: swapped numbers take 3 of the 16. A step
  // that finds nothing to work on leaves the text as it is.
  switch (rng.Below(16)) {
    case 0:  // flip a bit
      if (!s.empty()) s[rng.Below(s.size())] ^= static_cast<char>(1 << rng.Below(8));
      break;
    case 1:  // set a byte
      if (!s.empty()) s[rng.Below(s.size())] = RandomByte(rng);
      break;
    case 2: {  // insert bytes
      std::string bytes;
      for (size_t n = 1 + rng.Below(8); n; --n) bytes += RandomByte(rng);
      // The extra one lets the bytes land after the last character, and gives Below a nonzero
      // range on empty text.
      s.insert(rng.Below(s.size() + 1), bytes);
      break;
    }
    case 3: {  // delete a range
      if (s.empty()) break;
      size_t at = rng.Below(s.size());
      // Removes 1 to 64 bytes, never past the end.
      s.erase(at, 1 + rng.Below(std::min<size_t>(64, s.size() - at)));
      break;
    }
    case 4:
    case 5:
    case 6: {  // a number swapped for an extreme
      auto tokens = NumberTokens(s);
      if (tokens.empty()) break;
      auto [at, len] = tokens[rng.Below(tokens.size())];
      s.replace(at, len, rng.Pick(kExtremeNumbers));
      break;
    }
    case 7: {  // a string swapped for a kind, variant, path or escape
      auto tokens = StringTokens(s);
      if (tokens.empty()) break;
      auto [at, len] = tokens[rng.Below(tokens.size())];
      // Only the content is replaced, so the quotes around it stay.
      s.replace(at, len, rng.OneIn(4) ? PathString(rng) : std::string(rng.Pick(kStrings)));
      break;
    }
    case 8: {  // a value wrapped in arrays or objects, deep
      auto opens = Positions(s, '{');
      if (opens.empty()) break;
      size_t open = opens[rng.Below(opens.size())];
      size_t close = MatchingClose(s, open);
      if (close == std::string::npos) break;
      int depth = rng.Pick(kNestDepths);
      bool arrays = rng.OneIn(2);
      // The closing side goes in first, because inserting at the front would shift the close
      // position.
      s.insert(close + 1, std::string(static_cast<size_t>(depth), arrays ? ']' : '}'));
      s.insert(open, arrays ? std::string(static_cast<size_t>(depth), '[') : Repeat("{\"Other\":", depth));
      break;
    }
    case 9: {  // a chain of nested TriggerObj records added to "root"
      size_t at = s.find("\"root\"");
      if (at == std::string::npos) break;
      at = s.find('[', at);
      if (at == std::string::npos) break;
      // The chain becomes the first element of the array; the comma separates it from the old
      // first one.
      s.insert(at + 1, NestedTrigger(rng.Pick(kNestDepths)) + ",");
      break;
    }
    case 10:
    case 11: {  // a record repeated
      auto opens = Positions(s, '{');
      if (opens.size() < 2) break;
      // Skips the first brace, normally the whole document, so that an inner record is repeated.
      size_t open = opens[1 + rng.Below(opens.size() - 1)];
      size_t close = MatchingClose(s, open);
      if (close == std::string::npos) break;
      // The leading comma keeps the array well formed: [{A}] with two copies becomes
      // [{A},{A},{A}].
      std::string record = "," + s.substr(open, close - open + 1);
      s.insert(close + 1, Repeat(record, Copies(rng, limits.maxCopies)));
      break;
    }
    case 12: {  // a key repeated with another value, or one removed
      auto tokens = StringTokens(s);
      if (tokens.empty()) break;
      auto [at, len] = tokens[rng.Below(tokens.size())];
      // The character right after the closing quote. Without a colon there the string is a value,
      // or a key followed by a space, and nothing changes.
      size_t colon = at + len + 1;
      if (colon >= s.size() || s[colon] != ':') break;
      // Nesting is not followed, so for a value that is an array or object this stops at the first
      // comma or brace inside it.
      size_t end = s.find_first_of(",}", colon);
      if (end == std::string::npos) break;
      if (rng.OneIn(2)) {
        s.insert(end, ",\"" + s.substr(at, len) + "\":" + rng.Pick(kExtremeNumbers));
      } else {
        // Starts at the key's opening quote. Removing r from {"r":0,"px":1} leaves {"px":1};
        // removing a last key leaves the comma before it.
        size_t from = at - 1, to = end;
        if (s[end] == ',') ++to;  // drop the comma after it too
        s.erase(from, to - from);
      }
      break;
    }
    case 13:  // truncated
      // Always shorter and possibly empty, so every other step has to cope with empty text.
      if (!s.empty()) s.resize(rng.Below(s.size()));
      break;
    case 14: {  // a piece of another seed spliced in
      if (seeds.empty()) break;
      const std::string& other = seeds[rng.Below(seeds.size())];
      if (other.empty()) break;
      size_t from = rng.Below(other.size());
      std::string piece = other.substr(from, 1 + rng.Below(other.size() - from));
      s.insert(rng.Below(s.size() + 1), piece);
      break;
    }
    default: {  // an own key with an extreme value added to a record
      auto opens = Positions(s, '{');
      if (opens.empty()) break;
      static constexpr const char* kKeys[] = {"vec", "speed", "height", "width", "MaxForce", "MinForce", "power",
                                              "mass", "force", "achor", "isPole", "isright", "compressDis",
                                              "isTrrige", "bind", "point", "hintStrKey", "Other"};
      // Null stands for a quoted path instead of an extreme number.
      const char* value = rng.OneIn(3) ? nullptr : rng.Pick(kExtremeNumbers);
      std::string text = "\"" + std::string(rng.Pick(kKeys)) + "\":" + (value ? value : "\"" + PathString(rng) + "\"") + ",";
      // Goes right after the brace, which is why the text ends in a comma: {"sx":1} becomes
      // {"speed":1e10,"sx":1}.
      s.insert(opens[rng.Below(opens.size())] + 1, text);
      break;
    }
  }
}

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02.
void PutVarint(std::string& out, uint32_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

void PutInt32(std::string& out, int32_t value) {
  // Unsigned, so the shifts are plain bit moves: -1 becomes four 0xFF bytes, and 1 becomes 01 00
  // 00 00.
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Offsets of each pair's key varint and document varint, as far as they read.
std::vector<size_t> LengthOffsets(const std::string& bytes) {
  std::vector<size_t> out;
  // The pairs start after the four count bytes. A first key "1001" has its varint at 4 and its
  // document's varint at 9.
  size_t at = 4;
  while (at < bytes.size()) {
    size_t start = at;
    uint64_t length = 0;
    int shift = 0;
    while (at < bytes.size() && shift < 35) {
      auto b = static_cast<uint8_t>(bytes[at++]);
      length |= static_cast<uint64_t>(b & 0x7f) << shift;
      shift += 7;
      if (!(b & 0x80)) break;
    }
    out.push_back(start);
    // The offset is recorded before this test, so a length that runs past the end can still be
    // chosen for damage.
    if (length > bytes.size() - at) break;
    at += length;
  }
  return out;
}

void MutatePackOnce(std::string& s, const std::vector<std::string>& seeds, const std::vector<std::string>& docs,
                    Rng& rng, const MutationLimits& limits) {
  // Steps that edit the pairs write back shape.count unchanged, so adding or dropping a pair also
  // makes the count disagree. Bytes that could not be decoded are lost in the rewrite.
  PackShape shape = DecodePack(s);
  static constexpr int32_t kCounts[] = {0, 1, 2, 3, -1, -2, 100, 65536, 1000000, 2147483647,
                                        static_cast<int32_t>(0x80000000u), 0x7ffffffe};
  switch (rng.Below(10)) {
    case 0: {  // count set to an extreme or one off the pairs present
      // A pack too short for a count is replaced by four zero bytes first.
      std::string bytes = s.size() >= 4 ? s : std::string(4, '\0');
      // With 3 pairs present this gives 2, 3 or 4.
      int32_t count = rng.OneIn(3) ? static_cast<int32_t>(shape.pairs.size()) + static_cast<int32_t>(rng.Below(3)) - 1
                                   : rng.Pick(kCounts);
      std::string head;
      PutInt32(head, count);
      bytes.replace(0, 4, head);
      s = bytes;
      break;
    }
    case 1: {  // a length varint damaged
      auto offsets = LengthOffsets(s);
      if (offsets.empty()) break;
      size_t at = offsets[rng.Below(offsets.size())];
      static constexpr uint32_t kLengths[] = {0, 1, 0x7f, 0x80, 0xffff, 0x7fffffff, 0x80000000u, 0xffffffffu};
      std::string varint;
      switch (rng.Below(4)) {
        case 0: varint = "\x80\x80\x80\x80\x80"; break;        // never ends
        case 1: varint = "\xff\xff\xff\xff\x7f"; break;        // over 32 bits
        default: PutVarint(varint, rng.Pick(kLengths)); break;
      }
      // Measures the old varint, at most 5 bytes, so the new one replaces it whole: for 0xAC 0x02
      // it stops at 2. The bytes after it stay, which makes them read at a different place.
      size_t old = 1;
      while (at + old - 1 < s.size() && (static_cast<uint8_t>(s[at + old - 1]) & 0x80) && old < 5) ++old;
      s.replace(at, std::min(old, s.size() - at), varint);
      break;
    }
    case 2:
    case 3: {  // a pair's document mutated as a document
      if (shape.pairs.empty()) break;
      auto& doc = shape.pairs[rng.Below(shape.pairs.size())].second;
      // This bounds the document alone; MutatePack checks the size of the whole pack afterwards.
      doc = MutateDocument(doc, docs, rng, limits);
      s = EncodePack(shape.count, shape.pairs);
      break;
    }
    case 4: {  // pairs duplicated, dropped, emptied or reordered
      if (shape.pairs.empty()) break;
      size_t i = rng.Below(shape.pairs.size());
      switch (rng.Below(5)) {
        case 0: shape.pairs.insert(shape.pairs.begin() + static_cast<long>(i), shape.pairs[i]); break;
        case 1: shape.pairs.erase(shape.pairs.begin() + static_cast<long>(i)); break;
        case 2: shape.pairs[i].first.clear(); break;
        case 3: shape.pairs[i].second.clear(); break;
        default: std::swap(shape.pairs[i], shape.pairs[rng.Below(shape.pairs.size())]); break;
      }
      s = EncodePack(shape.count, shape.pairs);
      break;
    }
    case 5: {  // a key swapped for an odd one
      if (shape.pairs.empty()) break;
      static constexpr const char* kKeys[] = {"", "0", "-1", "1001", "99999999999", "../1001", "a b", "\xff",
                                              "1001\n", "%s"};
      shape.pairs[rng.Below(shape.pairs.size())].first = rng.Pick(kKeys);
      s = EncodePack(shape.count, shape.pairs);
      break;
    }
    case 6: {  // a pair of another pack spliced in
      if (seeds.empty()) break;
      PackShape other = DecodePack(seeds[rng.Below(seeds.size())]);
      if (other.pairs.empty()) break;
      shape.pairs.insert(shape.pairs.begin() + static_cast<long>(rng.Below(shape.pairs.size() + 1)),
                         other.pairs[rng.Below(other.pairs.size())]);
      s = EncodePack(shape.count, shape.pairs);
      break;
    }
    case 7:  // truncated, often to almost nothing
      // One cut in three leaves 0 to 5 bytes, around the end of the count.
      if (!s.empty()) s.resize(rng.OneIn(3) ? rng.Below(std::min<size_t>(s.size(), 6)) : rng.Below(s.size()));
      break;
    case 8:  // bytes flipped
      for (size_t n = 1 + rng.Below(4); n && !s.empty(); --n) s[rng.Below(s.size())] ^= static_cast<char>(1 << rng.Below(8));
      break;
    default: {  // bytes inserted or deleted
      // Empty input takes the insert branch, since there is nothing to delete.
      if (rng.OneIn(2) || s.empty()) {
        std::string bytes;
        for (size_t n = 1 + rng.Below(6); n; --n) bytes += static_cast<char>(rng.Below(256));
        s.insert(rng.Below(s.size() + 1), bytes);
      } else {
        size_t at = rng.Below(s.size());
        s.erase(at, 1 + rng.Below(std::min<size_t>(16, s.size() - at)));
      }
      break;
    }
  }
}

}  // namespace

std::string MutateDocument(const std::string& input, const std::vector<std::string>& seeds, Rng& rng,
                           const MutationLimits& limits) {
  std::string s = input;
  for (size_t n = 1 + rng.Below(3); n; --n) {
    std::string before = s;
    MutateDocumentOnce(s, seeds, rng, limits);
    // Undoes only the step that grew too large; earlier steps stay, so an input within the bound
    // gives a result within it.
    if (s.size() > kMaxInputSize) s = std::move(before);
  }
  return s;
}

// The two seed lists differ in use: whole packs supply pairs to splice in, and documents supply
// text for MutateDocument.
std::string MutatePack(const std::string& input, const std::vector<std::string>& seeds,
                       const std::vector<std::string>& documentSeeds, Rng& rng, const MutationLimits& limits) {
  std::string s = input;
  for (size_t n = 1 + rng.Below(3); n; --n) {
    std::string before = s;
    MutatePackOnce(s, seeds, documentSeeds, rng, limits);
    if (s.size() > kMaxInputSize) s = std::move(before);
  }
  return s;
}

// Writes the count as given, without comparing it with the pairs, so callers can build packs that
// lie about their size. Count 1 with key "1001" and an empty document gives 01 00 00 00 04, the
// four key bytes, 00.
std::string EncodePack(int count, const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  PutInt32(out, count);
  for (const auto& [key, json] : pairs) {
    PutVarint(out, static_cast<uint32_t>(key.size()));
    out += key;
    PutVarint(out, static_cast<uint32_t>(json.size()));
    out += json;
  }
  return out;
}

// Reads by the bytes present, not by the count, so a wrong count doesn't hide pairs. On damage it
// returns the pairs read so far; complete is set only when the last pair ends exactly at the end.
PackShape DecodePack(const std::string& bytes) {
  PackShape shape;
  if (bytes.size() < 4) return shape;
  uint32_t v = 0;
  // The cast to uint8_t stops a byte of 0x80 or more from spreading its sign into the higher bits.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[static_cast<size_t>(i)])) << (8 * i);
  shape.count = static_cast<int32_t>(v);
  size_t at = 4;
  auto readString = [&](std::string& out) {
    uint64_t length = 0;
    int shift = 0;
    while (true) {
      // Gives up after five bytes, the most a 32-bit length needs.
      if (at >= bytes.size() || shift >= 35) return false;
      auto b = static_cast<uint8_t>(bytes[at++]);
      length |= static_cast<uint64_t>(b & 0x7f) << shift;
      shift += 7;
      if (!(b & 0x80)) break;
    }
    // Comparing with the bytes left avoids a sum that a huge length could overflow.
    if (length > bytes.size() - at) return false;
    out = bytes.substr(at, length);
    at += length;
    return true;
  };
  while (at < bytes.size()) {
    std::pair<std::string, std::string> pair;
    // A key whose document can't be read is dropped with it.
    if (!readString(pair.first) || !readString(pair.second)) return shape;
    shape.pairs.push_back(std::move(pair));
  }
  shape.complete = true;
  return shape;
}

}  // namespace bt::fuzz
