/*
 * Encodes and decodes the primitive values of a level pack. The reader moves through a borrowed
 * span and advances its position only when a read succeeds; the writer mirrors it by appending to
 * its own buffer. Strings build on the varint in both directions, so the two sides must change
 * together.
 */
#include "format/PackStream.h"

#include <limits>

namespace bt {

namespace {
constexpr const char* kPastEnd = "read past the end of the level pack";
}

Result<int32_t> PackReader::ReadInt32() {
  if (Remaining() < 4) return Result<int32_t>::Fail(kPastEnd);
  uint32_t v = 0;
  // Assembled byte by byte, so the result does not depend on the machine's byte order: 10 27 00 00
  // in hex gives 0x2710, which is 10000.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return static_cast<int32_t>(v);
}

Result<uint32_t> PackReader::ReadVarint() {
  uint32_t value = 0;
  // Works on a copy of the position, so a failure part way leaves pos_ where it was.
  size_t at = pos_;
  for (int shift = 0; shift < 35; shift += 7) {
    if (at >= data_.size()) return Result<uint32_t>::Fail(kPastEnd);
    uint8_t byte = data_[at++];
    // The fifth byte may only carry the top four bits of a 32-bit value.
    if (shift == 28 && byte > 0x0f) return Result<uint32_t>::Fail("malformed string length in the level pack");
    // The low seven bits are payload and the top bit means another byte follows. AC 02 in hex
    // gives 44 + (2 << 7) = 300.
    value |= static_cast<uint32_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      pos_ = at;
      return value;
    }
  }
  return Result<uint32_t>::Fail("malformed string length in the level pack");
}

Result<std::string> PackReader::ReadString() {
  size_t start = pos_;
  auto length = ReadVarint();
  if (!length) return Result<std::string>::Fail(length.error());
  if (*length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    // ReadVarint has already moved past the length, so the position is put back by hand to make
    // the whole string read fail as one.
    pos_ = start;
    return Result<std::string>::Fail("invalid string length " + std::to_string(*length) + " in the level pack");
  }
  if (Remaining() < *length) {
    pos_ = start;
    return Result<std::string>::Fail(kPastEnd);
  }
  std::string text(reinterpret_cast<const char*>(data_.data() + pos_), *length);
  pos_ += *length;
  return text;
}

void PackWriter::WriteInt32(int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PackWriter::WriteVarint(uint32_t value) {
  while (value >= 0x80) {
    // The cast keeps the low eight bits: 300 writes AC, then the shift leaves 2, which goes out as
    // the final byte.
    bytes_.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(value));
}

Result<bool> PackWriter::WriteString(std::string_view text) {
  // Checked before anything is appended, so a refused text leaves the buffer unchanged.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return Result<bool>::Fail("text too long for the level pack");
  WriteVarint(static_cast<uint32_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return true;
}

}  // namespace bt
