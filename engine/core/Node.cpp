/*
 * Implements the scene tree, where ownership of a node moves between its parent's child list and
 * the engine's root list. Local placement is what is stored; the world matrix is a cache rebuilt
 * on demand, while world rotation, scale and z are worked out by walking up the parents. A
 * placement change marks the whole subtree stale, and activation flags are pushed down at once.
 * The engine is told when a node's effective activation flips.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace bt {

Node* Node::Create(std::string name, Node* parent) {
  std::unique_ptr<Node> n(new Node());
  n->name = std::move(name);
  Node* raw = n.get();
  if (parent) {
    n->parent_ = parent;
    // Taken from the parent directly, so a node created under an inactive parent starts inactive
    // without an activation notice.
    n->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(n));
  } else {
    Engine::Get().AdoptRoot(std::move(n));
  }
  return raw;
}

Node::~Node() {
  // Children go first so their components never see a half-destroyed parent.
  children_.clear();
  components_.clear();
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// The returned pointer is the sole owner, so dropping it destroys the node and its subtree.
std::unique_ptr<Node> Node::DetachFromOwner() {
  if (!parent_) return Engine::Get().ReleaseRoot(this);
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
  assert(it != sib.end());
  std::unique_ptr<Node> self = std::move(*it);
  sib.erase(it);
  parent_ = nullptr;
  return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Such a move would make the subtree own itself, cut off from any root, and the upward walks
  // would never end.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Log::Error("SetParent: a node cannot become a child of itself or of its descendant: " + Path());
    return;
  }
  // Read before detaching, because these getters walk the old parent chain.
  Vec3 wp = Position();
  float wr = Rotation();
  Vec3 ws = LossyScale();
  std::unique_ptr<Node> self = DetachFromOwner();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    persistent_ = false;
    Engine::Get().AdoptRoot(std::move(self));
  }
  MarkPlacementDirty();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent scale of 2 needs local 3. A zero parent axis can't be divided
    // by, so the world value is used as it is.
    SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
  }
  // Comes last, so the engine is notified with parent, placement and subtree flags already
  // settled.
  bool before = activeInHierarchy_;
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
  if (before != activeInHierarchy_) Engine::Get().ActivationChanged(this);
}

int Node::GetSiblingIndex() const {
  if (!parent_) {
    auto& roots = Engine::Get().Roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == this) return static_cast<int>(i);
    return 0;
  }
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  // The engine holds the order of roots, so for them this does nothing.
  if (!parent_) return;
  auto& sib = parent_->children_;
  int cur = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (cur == index) return;
  auto self = std::move(sib[cur]);
  sib.erase(sib.begin() + cur);
  // The index counts positions after the removal: moving A to 2 in A B C D leaves B C D, then
  // gives B C A D.
  sib.insert(sib.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() { if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::FindChild(std::string_view childName) const {
  // Skipping nodes awaiting destruction lets a replacement with the same name be found at once.
  for (auto& ch : children_)
    if (ch->name == childName && !ch->IsDestroyPending()) return ch.get();
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Empty parts are skipped, so "/a//b" finds the same node as "a/b".
    if (!part.empty()) cur = cur->FindChild(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // An empty path yields this node, but one made of slashes alone counts as not found.
  return const_cast<Node*>(cur == this && !path.empty() ? nullptr : cur);
}

Node* Node::FindChecked(std::string_view path) const {
  Node* n = Find(path);
  if (!n) Log::Error("node not found: " + std::string(path) + " (relative to " + Path() + ")");
  return n;
}

std::string Node::Path() const {
  std::string p = name;
  for (const Node* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
  return p;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool before = activeInHierarchy_;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // Under an inactive parent just activeSelf_ changes, so there is nothing to report.
  if (before != activeInHierarchy_) Engine::Get().ActivationChanged(this);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& ch : children_) ch->UpdateActiveInHierarchy(activeInHierarchy_);
}

void Node::MarkPlacementDirty() {
  worldDirty_ = true;
  // Runs even if the node is already dirty, since the stamp must grow with each change, not just
  // the first since the last matrix read.
  ++stamp_;
  for (auto& ch : children_) ch->MarkPlacementDirty();
}

void Node::SetLocalPosition(Vec3 p) { localPos_ = p; MarkPlacementDirty(); }
void Node::SetLocalRotation(float degrees) { localRot_ = Mathf::NormalizeAngle(degrees); MarkPlacementDirty(); }
void Node::SetLocalScale(Vec3 s) { localScale_ = s; MarkPlacementDirty(); }

const Affine2& Node::WorldMatrix() const {
  if (worldDirty_) {
    Affine2 local = Affine2::TRS(localPos_.xy(), localRot_, localScale_.xy());
    // The recursive call refreshes stale ancestors first. Callers get a reference to this cache,
    // so a later rebuild changes what they see.
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vec3 Node::Position() const {
  const Affine2& m = WorldMatrix();
  float z = localPos_.z;
  // The matrix has no z, so depth is a plain sum of local values, unaffected by parent scale.
  for (const Node* n = parent_; n; n = n->parent_) z += n->localPos_.z;
  return {m.tx, m.ty, z};
}

void Node::SetPosition(Vec3 p) {
  if (!parent_) { SetLocalPosition(p); return; }
  // With the parent at x 10 and scale 2, world x 14 becomes local (14 - 10) / 2 = 2.
  Vec2 local = parent_->WorldMatrix().Inverse().Apply(p.xy());
  SetLocalPosition({local, p.z - parent_->Position().z});
}

float Node::Rotation() const {
  float r = localRot_;
  for (const Node* n = parent_; n; n = n->parent_) r += n->localRot_;
  return Mathf::NormalizeAngle(r);
}

void Node::SetRotation(float degrees) {
  // For world 30 under a parent at 90 the difference is -60, stored as 300.
  SetLocalRotation(parent_ ? degrees - parent_->Rotation() : degrees);
}

Vec3 Node::LossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and ignores rotation, so skew from a turned child under uneven scale
  // appears in WorldMatrix but not here.
  for (const Node* n = parent_; n; n = n->parent_) s = Vec3::Scale(s, n->localScale_);
  return s;
}

Component* Node::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer and ownership are set before the engine is involved, so set-up code can reach
  // the node and find this component on it.
  raw->node_ = this;
  components_.push_back(std::move(c));
  Engine& e = Engine::Get();
  e.RegisterComponent(raw);
  e.AwakeComponent(raw);
  return raw;
}

void Node::DontDestroyOnLoad() {
  // Called on a child, this marks the root of its tree; the child's own flag stays unchanged.
  Root()->persistent_ = true;
}

}  // namespace bt
