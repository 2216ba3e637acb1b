// A type's plain template fields declared once: the key, the member (or the
// setter) it fills, its default and the range it must stay in. One reader
// fills them all:
//
//   static const FieldTable<Water2D> kFields = FieldTable<Water2D>("Water2D")
//       .Field("width", &Water2D::width)
//       .Field("waterSubdivisions", &Water2D::waterSubdivisions, AtLeast(1));
//   if (!kFields.Read(w, f, ctx)) return;
//
// A key that is absent, or holds a value of another JSON type, leaves the
// member as it is (or gives the declared default); a value outside the range
// fails the template with "<source>: <Type> <key> must be ...". Fields with
// more shape than a value (enumerations, node references, nested lists) keep
// their own readers beside the table.
#pragma once

#include <charconv>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

/// The values a number field may take: a value outside is refused (with the
/// words that say so) or, for a clamping range, brought to the nearest bound.
struct FieldRange {
  double lo = 0;
  double hi = std::numeric_limits<double>::infinity();
  bool aboveOnly = false;  // lo itself is refused
  bool clamps = false;
  std::string words;
  bool Holds(double v) const { return (aboveOnly ? v > lo : v >= lo) && v <= hi; }
};

namespace fields {
// The shortest text of a bound ("0", "4.5"), the same in every locale.
inline std::string RangeNumber(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}
}  // namespace fields

/// Greater than lo ("above 0").
inline FieldRange Above(double lo) {
  return {lo, std::numeric_limits<double>::infinity(), true, false, "above " + fields::RangeNumber(lo)};
}
/// lo or more ("at least 1").
inline FieldRange AtLeast(double lo) {
  return {lo, std::numeric_limits<double>::infinity(), false, false, "at least " + fields::RangeNumber(lo)};
}
/// Any value, brought into [lo, hi] without an error.
inline FieldRange ClampedTo(double lo, double hi = std::numeric_limits<double>::infinity()) {
  return {lo, hi, false, true, ""};
}

namespace fields {
// The reading of one value of each kind a table holds; `def` is what an absent
// or mistyped key gives.
inline float ValueOf(const Json& j, const char* key, float def) { return Float(j, key, def); }
inline int ValueOf(const Json& j, const char* key, int def) { return Int(j, key, def); }
inline bool ValueOf(const Json& j, const char* key, bool def) { return Bool(j, key, def); }
inline std::string ValueOf(const Json& j, const char* key, const std::string& def) { return String(j, key, def); }
inline Vec2 ValueOf(const Json& j, const char* key, Vec2 def) { return Vector2(j, key, def); }
inline Vec3 ValueOf(const Json& j, const char* key, Vec3 def) { return Vector3(j, key, def); }
inline Color ValueOf(const Json& j, const char* key, Color def) { return ColorOf(j, key, def); }
}  // namespace fields

template <class T>
class FieldTable {
 public:
  /// `typeName` names the type in the errors of its ranges.
  explicit FieldTable(std::string typeName) : typeName_(std::move(typeName)) {}

  /// A member whose own value is the default.
  template <class C, class V>
  FieldTable Field(const char* key, V C::*member) const {
    static_assert(std::is_base_of_v<C, T>);
    return With([key, member](T& t, const Json& f, const std::string&, std::string&) {
      t.*member = fields::ValueOf(f, key, t.*member);
      return true;
    });
  }
  /// A number member that must stay in `range` (checked on the default too).
  template <class C, class V>
  FieldTable Field(const char* key, V C::*member, FieldRange range) const {
    static_assert(std::is_base_of_v<C, T> && std::is_arithmetic_v<V>);
    return With([key, member, range](T& t, const Json& f, const std::string& type, std::string& error) {
      t.*member = fields::ValueOf(f, key, t.*member);
      if (range.clamps) {
        double v = static_cast<double>(t.*member);
        if (v < range.lo) t.*member = static_cast<V>(range.lo);
        else if (v > range.hi) t.*member = static_cast<V>(range.hi);
        return true;
      }
      if (range.Holds(static_cast<double>(t.*member))) return true;
      error = type + " " + key + " must be " + range.words;
      return false;
    });
  }
  /// A member that takes `def` when the key is absent, whatever it held before.
  template <class C, class V>
  FieldTable Field(const char* key, V C::*member, std::type_identity_t<V> def) const {
    static_assert(std::is_base_of_v<C, T>);
    return With([key, member, def](T& t, const Json& f, const std::string&, std::string&) {
      t.*member = fields::ValueOf(f, key, def);
      return true;
    });
  }
  /// A value handed to a setter, `def` when the key is absent.
  template <class C, class Arg, class V>
  FieldTable Set(const char* key, void (C::*setter)(Arg), V def) const {
    static_assert(std::is_base_of_v<C, T>);
    return With([key, setter, def](T& t, const Json& f, const std::string&, std::string&) {
      (t.*setter)(fields::ValueOf(f, key, def));
      return true;
    });
  }
  /// Fills `t` from a template's fields in declaration order; false (after
  /// ctx.Fail) at the first value out of its range.
  bool Read(T& t, const Json& f, TemplateContext& ctx) const {
    std::string error;
    if (Read(t, f, error)) return true;
    ctx.Fail(ctx.Source() + ": " + error);
    return false;
  }
  /// The same outside a template: false with `error` ("<Type> <key> must be ...").
  bool Read(T& t, const Json& f, std::string& error) const {
    for (const auto& read : reads_)
      if (!read(t, f, typeName_, error)) return false;
    return true;
  }

 private:
  using Reader = std::function<bool(T&, const Json&, const std::string& type, std::string& error)>;
  FieldTable With(Reader read) const {
    FieldTable next = *this;
    next.reads_.push_back(std::move(read));
    return next;
  }
  std::string typeName_;
  std::vector<Reader> reads_;
};

}  // namespace bt
