// The byte encoding of the level pack: little-endian 32-bit integers and
// strings as a base-128 varint byte length followed by the UTF-8 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace bt {

/// Reads from a byte span; every read past the end or of a malformed length
/// fails with a message and leaves the position where the read began.
class PackReader {
 public:
  explicit PackReader(std::span<const uint8_t> data) : data_(data) {}

  Result<int32_t> ReadInt32();
  /// 7 bits per byte, least significant group first, at most 5 bytes.
  Result<uint32_t> ReadVarint();
  Result<std::string> ReadString();

  size_t Position() const { return pos_; }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

/// Appends to a byte buffer.
class PackWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteVarint(uint32_t value);
  /// Fails only for a text too long for a 31-bit length.
  Result<bool> WriteString(std::string_view text);

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace bt
