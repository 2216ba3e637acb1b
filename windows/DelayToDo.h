// Delayed actions owned by a component, and the small text and layer helpers
// of StaticUtils (the namespace profile/UtilsSetString.h opens).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bt {

class Component;
class Node;

namespace StaticUtils {

/// Runs `action` once, `delayTime` seconds from now, as a delayed action of
/// `owner`: it never runs once the owner is destroyed. In game time (stretches
/// while the time scale is 0) or, with ignoreTimeScale, in real time; either
/// way on the first frame at or after the delay. Returns the action's id for
/// Engine::Delays().Cancel. A null owner makes an action that belongs to no one.
uint64_t DelayToDo(Component* owner, float delayTime, std::function<void()> action, bool ignoreTimeScale = false);

/// True for an absent or empty text.
inline bool IsNullOrEntry(std::string_view text) { return text.empty(); }
inline bool IsNullOrEntry(const char* text) { return !text || !*text; }
inline bool IsNullOrEntry(const std::optional<std::string>& text) { return !text || text->empty(); }

/// Sets the layer of `node` and of every descendant, depth first.
void SetLayerIncludeChild(Node* node, int layer);
/// Sets the layer of every descendant of `node` (not of the node itself), depth first.
void SetChildLayer(Node* node, int layer);

}  // namespace StaticUtils
}  // namespace bt
