// Keeps a result window's card clear of the Duck and its tub in the picture
// of the finished level behind it (LevelPicture::Focus): the moment the
// player just earned stays in view around the card. The card is a group of
// nodes placed together (the offer's stars and buttons are siblings of its
// panel); it keeps its template place when that is clear, else moves up or
// down just far enough, staying below the window's top bar and whole on the
// window. Where neither fits it goes as far from the Duck as it can.
//
//   placement.Bind(window, {panel, stars}, top, bottom);   // extents from the parts' template place
//   placement.Apply();                                     // after the window is fitted, and each frame
#pragma once

#include <vector>

namespace bt {

class Node;

class CardPlacement {
 public:
  /// Units kept free at the top of the window (its top bar) and around the card.
  static constexpr float kTopReserved = 250, kMargin = 40;

  /// The card's parts and its extent above and below their template place
  /// (window units, `top` > `bottom`, measured from the window's middle).
  void Bind(Node* window, std::vector<Node*> parts, float top, float bottom);
  /// Binds a card whose extent is its panel's rect and the header ribbon
  /// (child "Header", centred on the panel's top edge) above it.
  void BindPanel(Node* window, Node* panel, std::vector<Node*> parts);
  /// Places the card for the window's current rect; a no-op until bound.
  void Apply();
  /// How far the card stands above its template place, window units.
  float Offset() const { return offset_; }

 private:
  Node* window_ = nullptr;
  std::vector<Node*> parts_;
  std::vector<float> homeY_;
  float top_ = 0, bottom_ = 0, offset_ = 0;
};

}  // namespace bt
