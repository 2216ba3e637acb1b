/*
 * Builds value tweens and sequences and hands them to the running TweenManager. A placement
 * function supplies a getter and a setter for one node property, NodeTween guards both with a weak
 * reference, Make fills in the core and Start registers it. Tweens of free values go from DOTo
 * straight to Make and Start. Without a manager the core is dropped and the caller gets a
 * default-constructed handle; a null node or an empty function gives the same after a warning.
 */
#include "engine/anim/Tweens.h"

#include <memory>

#include "engine/anim/SequenceCore.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Log.h"

namespace bt {

namespace {
template <class T>
std::shared_ptr<ValueTween<T>> Make(std::function<T()> get, std::function<void(T)> set, T to, float duration,
                                    Object* target) {
  auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to);
  // A negative duration counts as 0, so -1 and 0 build the same tween.
  core->duration = duration < 0 ? 0 : duration;
  core->target = target;
  core->hasTarget = target != nullptr;
  return core;
}

// The manager takes shared ownership of the core, which is how a tween lives on when the caller
// ignores the returned handle.
Tween Start(std::shared_ptr<TweenCore> core) {
  TweenManager* m = TweenManager::Get();
  return m ? m->Add(std::move(core)) : Tween();
}

// The node is reached through a weak reference: the tween must never write
// to a node that is gone, even within the frame it goes.
template <class T>
Tween NodeTween(Node* node, T to, float duration, T (*get)(Node*), void (*set)(Node*, T), bool angle = false) {
  if (!node) {
    Log::Warning("tween: no node to animate");
    return {};
  }
  WeakRef<Node> ref(node);
  // Both closures may run after the node is gone: the getter then yields a default T and the
  // setter does nothing.
  auto core = Make<T>([ref, get] { return ref ? get(ref.Get()) : T{}; },
                      [ref, set](T v) {
                        if (ref) set(ref.Get(), v);
                      },
                      to, duration, node);
  // Capture looks at this flag for float values only, so the angle argument has no effect on a
  // vector tween.
  if constexpr (std::is_same_v<T, float>) core->shortestAngle = angle;
  return Start(core);
}

// Fast goes the short way round: from 350 to 10 degrees the difference is +20, so the tween runs
// from 350 to 370 instead of back through 340 degrees. Beyond360 keeps the given end value as it
// is, and Add treats it as a change.
Tween Rotate(Node* node, float degrees, float duration, RotateMode mode, bool world) {
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
  // types, which the conditional could not combine.
  auto get = world ? +[](Node* n) { return n->Rotation(); } : +[](Node* n) { return n->LocalRotation(); };
  auto set = world ? +[](Node* n, float v) { n->SetRotation(v); } : +[](Node* n, float v) { n->SetLocalRotation(v); };
  Tween t = NodeTween<float>(node, degrees, duration, get, set, mode == RotateMode::Fast);
  // Still in time although the tween is already registered, because the end value is worked out in
  // Capture and not in Start.
  if (mode == RotateMode::Add) t.SetRelative();
  return t;
}
}  // namespace

Tween DOLocalMove(Node* node, Vec3 to, float duration) {
  return NodeTween<Vec3>(node, to, duration, [](Node* n) { return n->LocalPosition(); },
                         [](Node* n, Vec3 v) { n->SetLocalPosition(v); });
}

// The setter reads the position again at each write and replaces x alone, so an X and a Y tween
// can run on one node together.
Tween DOLocalMoveX(Node* node, float to, float duration) {
  return NodeTween<float>(node, to, duration, [](Node* n) { return n->LocalPosition().x; }, [](Node* n, float v) {
    Vec3 p = n->LocalPosition();
    n->SetLocalPosition({v, p.y, p.z});
  });
}

Tween DOLocalMoveY(Node* node, float to, float duration) {
  return NodeTween<float>(node, to, duration, [](Node* n) { return n->LocalPosition().y; }, [](Node* n, float v) {
    Vec3 p = n->LocalPosition();
    n->SetLocalPosition({p.x, v, p.z});
  });
}

Tween DOMove(Node* node, Vec3 to, float duration) {
  return NodeTween<Vec3>(node, to, duration, [](Node* n) { return n->Position(); },
                         [](Node* n, Vec3 v) { n->SetPosition(v); });
}

// The components kept here are the world y and z at the moment of writing, not those from the
// start of the tween.
Tween DOMoveX(Node* node, float to, float duration) {
  return NodeTween<float>(node, to, duration, [](Node* n) { return n->Position().x; }, [](Node* n, float v) {
    Vec3 p = n->Position();
    n->SetPosition({v, p.y, p.z});
  });
}

Tween DOMoveY(Node* node, float to, float duration) {
  return NodeTween<float>(node, to, duration, [](Node* n) { return n->Position().y; }, [](Node* n, float v) {
    Vec3 p = n->Position();
    n->SetPosition({p.x, v, p.z});
  });
}

Tween DOScale(Node* node, Vec3 to, float duration) {
  return NodeTween<Vec3>(node, to, duration, [](Node* n) { return n->LocalScale(); },
                         [](Node* n, Vec3 v) { n->SetLocalScale(v); });
}

Tween DOScale(Node* node, float uniform, float duration) {
  return DOScale(node, Vec3{uniform, uniform, uniform}, duration);
}

// As with the single-axis moves, the other two scale components are read afresh and written back.
Tween DOScaleX(Node* node, float to, float duration) {
  return NodeTween<float>(node, to, duration, [](Node* n) { return n->LocalScale().x; }, [](Node* n, float v) {
    Vec3 s = n->LocalScale();
    n->SetLocalScale({v, s.y, s.z});
  });
}

Tween DOScaleY(Node* node, float to, float duration) {
  return NodeTween<float>(node, to, duration, [](Node* n) { return n->LocalScale().y; }, [](Node* n, float v) {
    Vec3 s = n->LocalScale();
    n->SetLocalScale({s.x, v, s.z});
  });
}

Tween DOLocalRotate(Node* node, float degrees, float duration, RotateMode mode) {
  return Rotate(node, degrees, duration, mode, false);
}

Tween DORotate(Node* node, float degrees, float duration, RotateMode mode) {
  return Rotate(node, degrees, duration, mode, true);
}

template <class T>
Tween DOTo(std::function<T()> getter, std::function<void(T)> setter, T to, float duration, Object* target) {
  if (!getter || !setter) {
    Log::Warning("tween: a value tween needs a getter and a setter");
    return {};
  }
  return Start(Make<T>(std::move(getter), std::move(setter), to, duration, target));
}

// The template's body is in this source file, so other files can link only against these four
// types. A further type needs a line here and in the header, plus Lerp and Add overloads in
// tweenvalue.
template Tween DOTo<float>(std::function<float()>, std::function<void(float)>, float, float, Object*);
template Tween DOTo<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float, Object*);
template Tween DOTo<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float, Object*);
template Tween DOTo<Color>(std::function<Color()>, std::function<void(Color)>, Color, float, Object*);

Tween DOFade(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
             float duration) {
  return DOTo<float>(std::move(getAlpha), std::move(setAlpha), to, duration, target);
}

Tween DOFade(Object* target, std::function<Color()> getColor, std::function<void(Color)> setColor, float to,
             float duration) {
  // Checked before wrapping, since the lambdas below are never empty and would pass DOTo's own
  // check. Calling an empty function inside them would throw.
  if (!getColor || !setColor) {
    Log::Warning("tween: a fade needs a getter and a setter");
    return {};
  }
  // Only alpha moves; the colour is read afresh each time so other changes to it stay.
  return DOTo<float>([getColor] { return getColor().a; },
                     [getColor, setColor](float a) {
                       Color c = getColor();
                       c.a = a;
                       setColor(c);
                     },
                     to, duration, target);
}

Sequence DOSequence() {
  auto core = std::make_shared<SequenceCore>();
  // Replaces the default OutQuad ease, which would otherwise bend the progress of the sequence as
  // a whole.
  core->ease = Ease::Linear;
  TweenManager* m = TweenManager::Get();
  if (!m) return {};
  // Passes a copy of the pointer, so the Sequence handle below shares the core that the manager
  // drives.
  m->Add(core);
  return Sequence(core);
}

int DOKill(Object* target, bool complete) {
  TweenManager* m = TweenManager::Get();
  return m ? m->KillTarget(target, complete) : 0;
}

}  // namespace bt
