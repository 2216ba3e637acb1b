#include "engine/physics/PhysicsComponents.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {

bool Has(const Json& f, const char* key) { return f.is_object() && f.contains(key); }

std::shared_ptr<PhysicsMaterial2D> ReadMaterial(const Json& f) {
  auto it = f.find("material");
  if (it == f.end() || !it->is_object()) return nullptr;
  return PhysicsMaterial2D::Make(fields::Float(*it, "friction", 0.4f), fields::Float(*it, "bounciness", 0));
}

bool ReadBodyType(const Json& f, RigidbodyType2D& out, TemplateContext& ctx) {
  std::string t = fields::String(f, "bodyType", "Dynamic");
  if (t == "Dynamic") out = RigidbodyType2D::Dynamic;
  else if (t == "Kinematic") out = RigidbodyType2D::Kinematic;
  else if (t == "Static") out = RigidbodyType2D::Static;
  else {
    ctx.Fail("Rigidbody2D: unknown bodyType \"" + t + "\" (Dynamic, Kinematic or Static)");
    return false;
  }
  return true;
}

bool ReadConstraints(const Json& f, RigidbodyConstraints2D& out, TemplateContext& ctx) {
  auto it = f.find("constraints");
  if (it == f.end()) return true;
  auto one = [&](const Json& v) -> bool {
    if (v.is_number_integer()) {
      out = out | static_cast<RigidbodyConstraints2D>(v.get<int>() & 7);
      return true;
    }
    std::string s = v.is_string() ? v.get<std::string>() : "";
    static const std::pair<const char*, RigidbodyConstraints2D> names[] = {
        {"None", RigidbodyConstraints2D::None},
        {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
        {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints2D::FreezeAll}};
    for (auto& [name, value] : names)
      if (s == name) {
        out = out | value;
        return true;
      }
    ctx.Fail("Rigidbody2D: unknown constraint \"" + s + "\"");
    return false;
  };
  if (it->is_array()) {
    for (auto& v : *it)
      if (!one(v)) return false;
    return true;
  }
  return one(*it);
}

void ReadRigidbody(Rigidbody2D& rb, const Json& f, TemplateContext& ctx) {
  Rigidbody2DDef d;
  if (!ReadBodyType(f, d.bodyType, ctx)) return;
  if (!ReadConstraints(f, d.constraints, ctx)) return;
  d.mass = fields::Float(f, "mass", d.mass);
  if (!(d.mass > 0)) {
    ctx.Fail("Rigidbody2D: mass must be above 0");
    return;
  }
  d.useAutoMass = fields::Bool(f, "useAutoMass", d.useAutoMass);
  d.gravityScale = fields::Float(f, "gravityScale", d.gravityScale);
  d.drag = fields::Float(f, "drag", d.drag);
  d.angularDrag = fields::Float(f, "angularDrag", d.angularDrag);
  d.bullet = fields::Bool(f, "bullet", d.bullet);
  d.maxSpeed = fields::Float(f, "maxSpeed", d.maxSpeed);
  d.simulated = fields::Bool(f, "simulated", d.simulated);
  d.allowSleep = fields::Bool(f, "allowSleep", d.allowSleep);
  d.liquid = fields::Bool(f, "liquid", d.liquid);
  if (Has(f, "centerOfMass")) {
    d.hasCenterOfMass = true;
    d.centerOfMass = fields::Vector2(f, "centerOfMass");
  }
  d.velocity = fields::Vector2(f, "velocity");
  d.angularVelocity = fields::Float(f, "angularVelocity", 0);
  rb.SetDef(d);
  rb.sharedMaterial = ReadMaterial(f);
}

void ReadColliderCommon(Collider2D& c, const Json& f) {
  c.SetTrigger(fields::Bool(f, "isTrigger", false));
  c.SetOffset(fields::Vector2(f, "offset"));
  c.SetDensity(fields::Float(f, "density", 1));
  c.SetSharedMaterial(ReadMaterial(f));
  if (!fields::Bool(f, "enabled", true)) c.SetEnabled(false);
}

bool ReadPoints(const Json& f, std::vector<Vec2>& out, size_t minCount, const char* type, TemplateContext& ctx) {
  auto it = f.find("points");
  if (it == f.end()) return true;  // keep the default shape
  if (!it->is_array()) {
    ctx.Fail(std::string(type) + ": points must be an array of [x, y]");
    return false;
  }
  out.clear();
  for (auto& p : *it) {
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
      ctx.Fail(std::string(type) + ": points must be an array of [x, y]");
      return false;
    }
    out.push_back(fields::ToVec2(p));
  }
  if (out.size() < minCount) {
    ctx.Fail(std::string(type) + ": needs at least " + std::to_string(minCount) + " points");
    return false;
  }
  return true;
}

void ReadJointCommon(Joint2D& j, const Json& f, TemplateContext& ctx) {
  j.anchor = fields::Vector2(f, "anchor");
  j.connectedAnchor = fields::Vector2(f, "connectedAnchor");
  j.autoConfigureConnectedAnchor = fields::Bool(f, "autoConfigureConnectedAnchor", !Has(f, "connectedAnchor"));
  j.enableCollision = fields::Bool(f, "enableCollision", false);
  if (!fields::Bool(f, "enabled", true)) j.SetEnabled(false);
  auto it = f.find("connectedBody");
  if (it == f.end() || it->is_null()) return;
  if (!it->is_string()) {
    ctx.Fail(j.TypeName() + ": connectedBody must be a node path");
    return;
  }
  std::string path = it->get<std::string>();
  WeakRef<Joint2D> ref(&j);
  ctx.AfterBuild([ref, path, &ctx] {
    Joint2D* joint = ref.Get();
    if (!joint) return;
    Node* n = ctx.Resolve(path);
    Rigidbody2D* rb = n ? n->GetComponent<Rigidbody2D>() : nullptr;
    if (!rb) {
      ctx.Fail(joint->TypeName() + ": connectedBody \"" + path + "\" is not a node with a Rigidbody2D");
      return;
    }
    joint->SetConnectedBody(rb);
  });
}

void ReadMotor(const Json& f, bool& use, JointMotor2D& m) {
  use = fields::Bool(f, "useMotor", Has(f, "motor"));
  auto it = f.find("motor");
  if (it != f.end() && it->is_object()) {
    m.motorSpeed = fields::Float(*it, "motorSpeed", m.motorSpeed);
    m.maxMotorTorque = fields::Float(*it, "maxMotorTorque", m.maxMotorTorque);
  }
}

template <class L>
void ReadLimits(const Json& f, bool& use, L& l) {
  use = fields::Bool(f, "useLimits", Has(f, "limits"));
  auto it = f.find("limits");
  if (it != f.end() && it->is_object()) {
    l.min = fields::Float(*it, "min", l.min);
    l.max = fields::Float(*it, "max", l.max);
  }
}

}  // namespace

void RegisterPhysicsComponents() {
  ComponentRegistry::RegisterType<Rigidbody2D>("Rigidbody2D", ReadRigidbody);
  ComponentRegistry::RegisterType<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, const Json& f, TemplateContext&) {
    ReadColliderCommon(c, f);
    c.SetSize(fields::Vector2(f, "size", {1, 1}));
  });
  ComponentRegistry::RegisterType<CircleCollider2D>("CircleCollider2D",
                                                    [](CircleCollider2D& c, const Json& f, TemplateContext&) {
                                                      ReadColliderCommon(c, f);
                                                      c.SetRadius(fields::Float(f, "radius", 0.5f));
                                                    });
  ComponentRegistry::RegisterType<PolygonCollider2D>(
      "PolygonCollider2D", [](PolygonCollider2D& c, const Json& f, TemplateContext& ctx) {
        ReadColliderCommon(c, f);
        std::vector<Vec2> pts = c.Points();
        if (ReadPoints(f, pts, 3, "PolygonCollider2D", ctx)) c.SetPoints(std::move(pts));
      });
  ComponentRegistry::RegisterType<EdgeCollider2D>("EdgeCollider2D",
                                                  [](EdgeCollider2D& c, const Json& f, TemplateContext& ctx) {
                                                    ReadColliderCommon(c, f);
                                                    std::vector<Vec2> pts = c.Points();
                                                    if (ReadPoints(f, pts, 2, "EdgeCollider2D", ctx))
                                                      c.SetPoints(std::move(pts));
                                                  });
  ComponentRegistry::RegisterType<HingeJoint2D>("HingeJoint2D", [](HingeJoint2D& j, const Json& f, TemplateContext& ctx) {
    ReadJointCommon(j, f, ctx);
    ReadLimits(f, j.useLimits, j.limits);
    ReadMotor(f, j.useMotor, j.motor);
  });
  ComponentRegistry::RegisterType<SpringJoint2D>("SpringJoint2D",
                                                 [](SpringJoint2D& j, const Json& f, TemplateContext& ctx) {
                                                   ReadJointCommon(j, f, ctx);
                                                   j.distance = fields::Float(f, "distance", j.distance);
                                                   j.autoConfigureDistance =
                                                       fields::Bool(f, "autoConfigureDistance", !Has(f, "distance"));
                                                   j.frequency = fields::Float(f, "frequency", j.frequency);
                                                   j.dampingRatio = fields::Float(f, "dampingRatio", j.dampingRatio);
                                                 });
  ComponentRegistry::RegisterType<DistanceJoint2D>(
      "DistanceJoint2D", [](DistanceJoint2D& j, const Json& f, TemplateContext& ctx) {
        ReadJointCommon(j, f, ctx);
        j.distance = fields::Float(f, "distance", j.distance);
        j.autoConfigureDistance = fields::Bool(f, "autoConfigureDistance", !Has(f, "distance"));
        j.maxDistanceOnly = fields::Bool(f, "maxDistanceOnly", false);
      });
  ComponentRegistry::RegisterType<SliderJoint2D>("SliderJoint2D",
                                                 [](SliderJoint2D& j, const Json& f, TemplateContext& ctx) {
                                                   ReadJointCommon(j, f, ctx);
                                                   j.angle = fields::Float(f, "angle", 0);
                                                   ReadLimits(f, j.useLimits, j.limits);
                                                   ReadMotor(f, j.useMotor, j.motor);
                                                 });
  ComponentRegistry::RegisterType<FixedJoint2D>("FixedJoint2D", [](FixedJoint2D& j, const Json& f, TemplateContext& ctx) {
    ReadJointCommon(j, f, ctx);
    j.frequency = fields::Float(f, "frequency", 0);
    j.dampingRatio = fields::Float(f, "dampingRatio", 0);
  });
  ComponentRegistry::RegisterType<BuoyancyEffector2D>(
      "BuoyancyEffector2D", [](BuoyancyEffector2D& b, const Json& f, TemplateContext&) {
        b.surfaceLevel = fields::Float(f, "surfaceLevel", b.surfaceLevel);
        b.density = fields::Float(f, "density", b.density);
        b.linearDrag = fields::Float(f, "linearDrag", b.linearDrag);
        b.angularDrag = fields::Float(f, "angularDrag", b.angularDrag);
        b.flowAngle = fields::Float(f, "flowAngle", b.flowAngle);
        b.flowMagnitude = fields::Float(f, "flowMagnitude", b.flowMagnitude);
      });
}

}  // namespace bt
