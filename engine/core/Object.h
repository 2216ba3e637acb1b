// Base of everything that can be destroyed (nodes, components), and the weak
// handle that tests as gone once its object has been destroyed.
#pragma once

#include <memory>

namespace bt {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *alive_ = false; }

  /// True until the object is really destroyed (end of frame after Destroy).
  bool IsAlive() const { return *alive_; }
  /// True once Destroy was asked for; the object stays readable until the frame ends.
  bool IsDestroyPending() const { return destroyPending_; }

  const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

 private:
  friend class Engine;
  std::shared_ptr<bool> alive_;
  bool destroyPending_ = false;
};

/// A reference that does not keep its object alive and reads as null once the
/// object is destroyed, so "if it still exists" checks are safe.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* obj) : ptr_(obj), alive_(obj ? obj->AliveFlag() : nullptr) {}
  template <class U>
  WeakRef(const WeakRef<U>& o) : WeakRef(static_cast<T*>(o.Get())) {}

  T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const WeakRef& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  void Reset() { ptr_ = nullptr; alive_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace bt
