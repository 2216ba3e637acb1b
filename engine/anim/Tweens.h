// Creating tweens: of a node's placement, or of any value through a getter
// and a setter. Each returns a handle to chain settings on; the tween starts
// moving on the next frame, from the value the property has when its delay
// ends, with the default ease (OutQuad), in game time.
//
//   DOMoveY(nozzle, hydrantPosy, 0.2f).SetEase(Ease::OutCirc).OnComplete(...);
//   DOLocalRotate(valve, -360, 0.4f, RotateMode::Add);
//   DOFade(curtain, getAlpha, setAlpha, 1, 0.35f).SetIgnoreTimeScale();
//
// Node tweens have the node as target: they die with it, and DOKill(node)
// stops them.
#pragma once

#include <functional>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/ValueTween.h"
#include "engine/core/Node.h"

namespace bt {

// --- node placement ---------------------------------------------------------
Tween DOLocalMove(Node* node, Vec3 to, float duration);
Tween DOLocalMoveX(Node* node, float to, float duration);
Tween DOLocalMoveY(Node* node, float to, float duration);
/// World position.
Tween DOMove(Node* node, Vec3 to, float duration);
Tween DOMoveX(Node* node, float to, float duration);
Tween DOMoveY(Node* node, float to, float duration);
/// Local scale.
Tween DOScale(Node* node, Vec3 to, float duration);
Tween DOScale(Node* node, float uniform, float duration);
Tween DOScaleX(Node* node, float to, float duration);
Tween DOScaleY(Node* node, float to, float duration);
/// Local rotation about z, in degrees.
Tween DOLocalRotate(Node* node, float degrees, float duration, RotateMode mode = RotateMode::Fast);
/// World rotation about z, in degrees.
Tween DORotate(Node* node, float degrees, float duration, RotateMode mode = RotateMode::Fast);

// --- any value --------------------------------------------------------------
/// A value through getter and setter; with a target it dies with that object.
/// T is float, Vec2, Vec3 or Color.
template <class T>
Tween DOTo(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
           Object* target = nullptr);
/// An opacity (0..1) through getter and setter, e.g. of an image or a canvas group.
Tween DOFade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
             float duration);
/// The alpha channel of a colour property, leaving r, g, b as they are.
Tween DOFade(Object* target, std::function<Color()> getColor, std::function<void(Color)> setColor, float to,
             float duration);

// --- sequences and killing --------------------------------------------------
Sequence DOSequence();
/// Kills every tween of `target`; with `complete` they jump to their end first.
int DOKill(Object* target, bool complete = false);

extern template Tween DOTo<float>(std::function<float()>, std::function<void(float)>, float, float, Object*);
extern template Tween DOTo<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float, Object*);
extern template Tween DOTo<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float, Object*);
extern template Tween DOTo<Color>(std::function<Color()>, std::function<void(Color)>, Color, float, Object*);

}  // namespace bt
