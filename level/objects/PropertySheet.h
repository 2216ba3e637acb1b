// What an author may change on a level object, declared once by its kind:
// each property's label, record key, field type, range and how to read and
// set it. The editor's property panel is built from this declaration alone
// (editor/EditorPropertyPanels.cpp, docs/editor.md "Property panels"); a kind
// whose sheet is empty gets no panel.
//
// A kind returns its sheet from Primitives::EditableProperties(); the sheet is
// built once per kind, so its accessors take the object they act on:
//
//   const PropertySheet& Conveyor::EditableProperties() const {
//     static const PropertySheet sheet{{
//         ToggleProperty<Conveyor>("是否向右", "isright", &Conveyor::IsRight, &Conveyor::SetIsRight),
//         DecimalProperty<Conveyor>("速度", "power", limits::kLinearSpeed, &Conveyor::power, &Conveyor::SetPower),
//     }};
//     return sheet;
//   }
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "format/LevelLimits.h"

namespace bt {

class Node;
class Primitives;

struct EditableProperty {
  enum class Type {
    Integer,  ///< a labelled row taking whole numbers
    Decimal,  ///< a labelled row taking decimal numbers
    Text,     ///< a labelled row taking any text
    Toggle,   ///< a labelled toggle
    Choice,   ///< one toggle per choice, only one on; the value is the index
    Slider,   ///< the property area's slider over range, without a label
  };

  Type type = Type::Decimal;
  /// The caption in the panel (fixed interface text).
  std::string label;
  /// The record key the value is saved under.
  std::string key;
  /// Numbers outside it never reach the object: a level holding them would not load again.
  ValueRange range{};
  /// Blanks around a typed number are ignored.
  bool trimmed = false;
  /// Choice: the toggles' captions, in value order.
  std::vector<std::string> choices;
  /// Numbers, toggles (0 or 1) and choices (the index).
  std::function<float(Primitives&)> get;
  std::function<void(Primitives&, float)> set;
  /// Text.
  std::function<std::string(Primitives&)> getText;
  std::function<void(Primitives&, const std::string&)> setText;
};

/// A node the author drags with one of the panel's curve handles.
struct CurvePoint {
  /// The record key the point's position is saved under.
  std::string key;
  std::function<Node*(Primitives&)> point;
  /// When given, the point is never dragged farther than maxTether from it.
  std::function<Node*(Primitives&)> tether;
  float maxTether = 0;
};

/// A list of points edited row by row in the path editor, applied on confirm.
struct PathProperty {
  /// The record key the points are saved under.
  std::string key;
  std::function<std::vector<Vec3>(Primitives&)> points;
  std::function<void(Primitives&)> clear;
  /// Appends one point (the object redraws its path).
  std::function<void(Primitives&, Vec3)> append;
  /// The path's speed, shown under the list and applied after the points.
  EditableProperty speed;
};

struct PropertySheet {
  /// Rows and toggles, top to bottom.
  std::vector<EditableProperty> properties;
  /// Values apply only when the panel's confirm button is pressed, and only
  /// when every row reads; number rows then take any text while typing.
  bool applyOnConfirm = false;
  /// Runs when the panel opens and after a confirm applied (the fan's wind region).
  std::function<void(Primitives&)> redraw;
  /// False hides the frame's delete button (the Delete key still deletes).
  bool deletable = true;
  /// Curve handles "P0" and "P1", in that order; an unused handle is hidden.
  std::vector<CurvePoint> handles;
  /// The path editor, which takes the place of the property area.
  std::optional<PathProperty> path;

  bool Empty() const { return properties.empty() && handles.empty() && !path; }
  /// This sheet with more rows after its own (a subclass extending its base's panel).
  PropertySheet With(std::vector<EditableProperty> more) const {
    PropertySheet out = *this;
    for (auto& p : more) out.properties.push_back(std::move(p));
    return out;
  }
};

// --- typed declarations: accessors of the kind's own class ----------------------------------
// get is a member function, a field or a callable taking const T&; set a
// member function or a callable taking T& and the value.

template <class T, class Get, class Set>
EditableProperty NumberProperty(EditableProperty::Type type, std::string label, std::string key, ValueRange range,
                                Get get, Set set) {
  EditableProperty p;
  p.type = type;
  p.label = std::move(label);
  p.key = std::move(key);
  p.range = range;
  p.get = [get](Primitives& o) { return static_cast<float>(std::invoke(get, static_cast<const T&>(o))); };
  p.set = [set](Primitives& o, float v) { std::invoke(set, static_cast<T&>(o), v); };
  return p;
}

template <class T, class Get, class Set>
EditableProperty DecimalProperty(std::string label, std::string key, ValueRange range, Get get, Set set) {
  return NumberProperty<T>(EditableProperty::Type::Decimal, std::move(label), std::move(key), range, get, set);
}

template <class T, class Get, class Set>
EditableProperty IntegerProperty(std::string label, std::string key, ValueRange range, Get get, Set set) {
  return NumberProperty<T>(EditableProperty::Type::Integer, std::move(label), std::move(key), range, get,
                           [set](T& o, float v) { std::invoke(set, o, static_cast<int>(v)); });
}

template <class T, class Get, class Set>
EditableProperty SliderProperty(std::string key, ValueRange range, Get get, Set set) {
  return NumberProperty<T>(EditableProperty::Type::Slider, "", std::move(key), range, get, set);
}

template <class T, class Get, class Set>
EditableProperty ToggleProperty(std::string label, std::string key, Get get, Set set) {
  return NumberProperty<T>(EditableProperty::Type::Toggle, std::move(label), std::move(key), {0, 1}, get,
                           [set](T& o, float v) { std::invoke(set, o, v != 0); });
}

template <class T, class Get, class Set>
EditableProperty ChoiceProperty(std::vector<std::string> choices, std::string key, Get get, Set set) {
  auto count = static_cast<float>(choices.size());
  EditableProperty p = NumberProperty<T>(EditableProperty::Type::Choice, "", std::move(key), {0, count - 1}, get,
                                         [set](T& o, float v) { std::invoke(set, o, static_cast<int>(v)); });
  p.choices = std::move(choices);
  return p;
}

template <class T, class Get, class Set>
EditableProperty TextProperty(std::string label, std::string key, Get get, Set set) {
  EditableProperty p;
  p.type = EditableProperty::Type::Text;
  p.label = std::move(label);
  p.key = std::move(key);
  p.getText = [get](Primitives& o) { return std::string(std::invoke(get, static_cast<const T&>(o))); };
  p.setText = [set](Primitives& o, const std::string& s) { std::invoke(set, static_cast<T&>(o), s); };
  return p;
}

// The same for a property that is one plain field of the kind (&T::field).

template <class T, class M>
EditableProperty DecimalProperty(std::string label, std::string key, ValueRange range, M T::*field) {
  return DecimalProperty<T>(std::move(label), std::move(key), range, field, [field](T& o, float v) { o.*field = v; });
}

template <class T>
EditableProperty ToggleProperty(std::string label, std::string key, bool T::*field) {
  return ToggleProperty<T>(std::move(label), std::move(key), field, [field](T& o, bool on) { o.*field = on; });
}

/// The same property with blanks around a typed number ignored.
inline EditableProperty Trimmed(EditableProperty p) {
  p.trimmed = true;
  return p;
}

}  // namespace bt
