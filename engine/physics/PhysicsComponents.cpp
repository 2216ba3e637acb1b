/*
 * Fills physics components from the JSON fields of a template. RegisterPhysicsComponents ties each
 * type name to a reader; collider and joint readers run a common part first and then read what
 * their own type adds. Plain values go through field tables, while enums, points and switches are
 * read by hand, and the checks made by hand report bad input through ctx.Fail. Several switches
 * take their default from whether the related value was given, so naming a value is enough to use
 * it. A joint's connected body is looked up only after the build, when the node it names can
 * exist.
 */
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
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

namespace {

// True for a key that is present even if its value is null. The check for an object lets it be
// called on any JSON value.
bool Has(const Json& f, const char* key) { return f.is_object() && f.contains(key); }

// Without a material object the result is null, meaning no material of its own. A partial one is
// completed: {"bounciness": 0.8} gets a friction of 0.4.
std::shared_ptr<PhysicsMaterial2D> ReadMaterial(const Json& f) {
  auto it = f.find("material");
  if (it == f.end() || !it->is_object()) return nullptr;
  return PhysicsMaterial2D::Make(fields::Float(*it, "friction", 0.4f), fields::Float(*it, "bounciness", 0));
}

// A missing field means Dynamic. Names are matched exactly, so "dynamic" fails; on failure out
// keeps its value and the caller must stop.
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

// Accepts one constraint or an array of them, each a name or an integer of flags. They are
// combined with what out already holds, so ["FreezePositionX", "FreezeRotation"] sets both, and
// "None" in a list does not clear the others.
bool ReadConstraints(const Json& f, RigidbodyConstraints2D& out, TemplateContext& ctx) {
  auto it = f.find("constraints");
  if (it == f.end()) return true;
  auto one = [&](const Json& v) -> bool {
    if (v.is_number_integer()) {
      // Only the three lowest bits are kept: 13 (binary 1101) becomes 5 (binary 101).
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

// Holds the fields that go straight from JSON into the definition. bodyType, constraints and
// centerOfMass are missing here because they need a conversion or set a flag as well;
// ReadRigidbody handles them. The mass must be above zero.
const FieldTable<Rigidbody2DDef> kBodyFields = FieldTable<Rigidbody2DDef>("Rigidbody2D")
                                                   .Field("mass", &Rigidbody2DDef::mass, Above(0))
                                                   .Field("useAutoMass", &Rigidbody2DDef::useAutoMass)
                                                   .Field("gravityScale", &Rigidbody2DDef::gravityScale)
                                                   .Field("drag", &Rigidbody2DDef::drag)
                                                   .Field("angularDrag", &Rigidbody2DDef::angularDrag)
                                                   .Field("bullet", &Rigidbody2DDef::bullet)
                                                   .Field("maxSpeed", &Rigidbody2DDef::maxSpeed)
                                                   .Field("simulated", &Rigidbody2DDef::simulated)
                                                   .Field("allowSleep", &Rigidbody2DDef::allowSleep)
                                                   .Field("liquid", &Rigidbody2DDef::liquid)
                                                   .Field("velocity", &Rigidbody2DDef::velocity)
                                                   .Field("angularVelocity", &Rigidbody2DDef::angularVelocity);

// Everything is read into a local definition and handed over at the end, so a failed read leaves
// the body with neither a half-filled definition nor a new material.
void ReadRigidbody(Rigidbody2D& rb, const Json& f, TemplateContext& ctx) {
  Rigidbody2DDef d;
  if (!ReadBodyType(f, d.bodyType, ctx)) return;
  if (!ReadConstraints(f, d.constraints, ctx)) return;
  if (!kBodyFields.Read(d, f, ctx)) return;
  // The flag records that a centre was given, so that an explicit [0, 0] can be told apart from no
  // centre at all.
  if (Has(f, "centerOfMass")) {
    d.hasCenterOfMass = true;
    d.centerOfMass = fields::Vector2(f, "centerOfMass");
  }
  rb.SetDef(d);
  rb.sharedMaterial = ReadMaterial(f);
}

// Uses setters where the body's table writes members directly, so the collider's own code runs on
// each change.
const FieldTable<Collider2D> kColliderFields = FieldTable<Collider2D>("Collider2D")
                                                   .Set("isTrigger", &Collider2D::SetTrigger, false)
                                                   .Set("offset", &Collider2D::SetOffset, Vec2{})
                                                   .Set("density", &Collider2D::SetDensity, 1.0f);

// Run first by every collider reader, before the size, radius or points of the shape are set. The
// result of the table's read is not looked at, so the material and the enabled switch are applied
// in any case.
void ReadColliderCommon(Collider2D& c, const Json& f, TemplateContext& ctx) {
  kColliderFields.Read(c, f, ctx);
  c.SetSharedMaterial(ReadMaterial(f));
  // Acts only on an explicit false; a missing or true value leaves the collider's state alone.
  if (!fields::Bool(f, "enabled", true)) c.SetEnabled(false);
}

// Returns true with out untouched when there are no points, so callers pass in the current shape
// as the default. On false, out may be empty or partly filled and must not be used.
bool ReadPoints(const Json& f, std::vector<Vec2>& out, size_t minCount, const char* type, TemplateContext& ctx) {
  auto it = f.find("points");
  if (it == f.end()) return true;  // keep the default shape
  if (!it->is_array()) {
    ctx.Fail(std::string(type) + ": points must be an array of [x, y]");
    return false;
  }
  // Cleared only once an array is known to be there, since until then out still carries the
  // default shape.
  out.clear();
  for (auto& p : *it) {
    // Each point needs at least two elements, the first two being numbers; [1, 2, 3] is therefore
    // accepted.
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
      ctx.Fail(std::string(type) + ": points must be an array of [x, y]");
      return false;
    }
    out.push_back(fields::ToVec2(p));
  }
  // Counts the points as written, so repeated ones count too.
  if (out.size() < minCount) {
    ctx.Fail(std::string(type) + ": needs at least " + std::to_string(minCount) + " points");
    return false;
  }
  return true;
}

const FieldTable<Joint2D> kJointFields = FieldTable<Joint2D>("Joint2D")
                                             .Field("anchor", &Joint2D::anchor)
                                             .Field("connectedAnchor", &Joint2D::connectedAnchor)
                                             .Field("enableCollision", &Joint2D::enableCollision);

// Reads what all joints share. The connected body cannot be set at once, because its node may come
// later in the template; the path is checked here and resolved after the build.
void ReadJointCommon(Joint2D& j, const Json& f, TemplateContext& ctx) {
  kJointFields.Read(j, f, ctx);
  // The anchor is computed automatically unless connectedAnchor is given. An explicit
  // autoConfigureConnectedAnchor overrides that either way.
  j.autoConfigureConnectedAnchor = fields::Bool(f, "autoConfigureConnectedAnchor", !Has(f, "connectedAnchor"));
  if (!fields::Bool(f, "enabled", true)) j.SetEnabled(false);
  auto it = f.find("connectedBody");
  // No path, or null, leaves the connected body as it is and is not an error.
  if (it == f.end() || it->is_null()) return;
  if (!it->is_string()) {
    ctx.Fail(j.TypeName() + ": connectedBody must be a node path");
    return;
  }
  std::string path = it->get<std::string>();
  // The joint may be destroyed before the callback runs, so it is held weakly and checked again
  // there.
  WeakRef<Joint2D> ref(&j);
  // The path is captured by value because the local string is gone by then. The context is
  // captured by reference and must still exist when the callback runs.
  ctx.AfterBuild([ref, path, &ctx] {
    Joint2D* joint = ref.Get();
    if (!joint) return;
    Node* n = ctx.Resolve(path);
    // A path that leads nowhere and a node without a Rigidbody2D both end in the same failure, and
    // the joint's connected body is not set.
    Rigidbody2D* rb = n ? n->GetComponent<Rigidbody2D>() : nullptr;
    if (!rb) {
      ctx.Fail(joint->TypeName() + ": connectedBody \"" + path + "\" is not a node with a Rigidbody2D");
      return;
    }
    joint->SetConnectedBody(rb);
  });
}

// Giving a motor switches it on. With "useMotor": false its values are still read but the motor
// stays off; with "useMotor": true alone it runs on the values m already has.
void ReadMotor(const Json& f, bool& use, JointMotor2D& m, TemplateContext& ctx) {
  static const FieldTable<JointMotor2D> kFields = FieldTable<JointMotor2D>("motor")
                                                      .Field("motorSpeed", &JointMotor2D::motorSpeed)
                                                      .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
  use = fields::Bool(f, "useMotor", Has(f, "motor"));
  auto it = f.find("motor");
  if (it != f.end() && it->is_object()) kFields.Read(m, *it, ctx);
}

// A template because joints keep their limits in different types; L needs only min and max
// members. Each L gets its own table, built on the first call. The switch follows the same rule as
// the motor's.
template <class L>
void ReadLimits(const Json& f, bool& use, L& l, TemplateContext& ctx) {
  static const FieldTable<L> kFields = FieldTable<L>("limits").Field("min", &L::min).Field("max", &L::max);
  use = fields::Bool(f, "useLimits", Has(f, "limits"));
  auto it = f.find("limits");
  if (it != f.end() && it->is_object()) kFields.Read(l, *it, ctx);
}

}  // namespace

// The names given here are the ones templates must use for their components. The field tables
// inside the readers are static, so they are built once, on first use, and shared by all later
// components of that type.
void RegisterPhysicsComponents() {
  ComponentRegistry::RegisterType<Rigidbody2D>("Rigidbody2D", ReadRigidbody);
  ComponentRegistry::RegisterType<BoxCollider2D>("BoxCollider2D",
                                                 [](BoxCollider2D& c, const Json& f, TemplateContext& ctx) {
                                                   ReadColliderCommon(c, f, ctx);
                                                   // The size is set even when the field is missing,
                                                   // and is then 1 by 1.
                                                   c.SetSize(fields::Vector2(f, "size", {1, 1}));
                                                 });
  ComponentRegistry::RegisterType<CircleCollider2D>("CircleCollider2D",
                                                    [](CircleCollider2D& c, const Json& f, TemplateContext& ctx) {
                                                      ReadColliderCommon(c, f, ctx);
                                                      c.SetRadius(fields::Float(f, "radius", 0.5f));
                                                    });
  ComponentRegistry::RegisterType<PolygonCollider2D>("PolygonCollider2D",
                                                     [](PolygonCollider2D& c, const Json& f, TemplateContext& ctx) {
                                                       ReadColliderCommon(c, f, ctx);
                                                       // A copy, so that a failed read cannot damage the
                                                       // collider's own points; they are replaced only when
                                                       // ReadPoints succeeds. Without a points field the
                                                       // same points are set again.
                                                       std::vector<Vec2> pts = c.Points();
                                                       if (ReadPoints(f, pts, 3, "PolygonCollider2D", ctx))
                                                         c.SetPoints(std::move(pts));
                                                     });
  ComponentRegistry::RegisterType<EdgeCollider2D>("EdgeCollider2D",
                                                  [](EdgeCollider2D& c, const Json& f, TemplateContext& ctx) {
                                                    ReadColliderCommon(c, f, ctx);
                                                    std::vector<Vec2> pts = c.Points();
                                                    // An edge is an open line, so two points are enough
                                                    // where a polygon needs three.
                                                    if (ReadPoints(f, pts, 2, "EdgeCollider2D", ctx))
                                                      c.SetPoints(std::move(pts));
                                                  });
  ComponentRegistry::RegisterType<HingeJoint2D>("HingeJoint2D", [](HingeJoint2D& j, const Json& f, TemplateContext& ctx) {
    ReadJointCommon(j, f, ctx);
    ReadLimits(f, j.useLimits, j.limits, ctx);
    ReadMotor(f, j.useMotor, j.motor, ctx);
  });
  ComponentRegistry::RegisterType<SpringJoint2D>("SpringJoint2D", [](SpringJoint2D& j, const Json& f,
                                                                     TemplateContext& ctx) {
    static const FieldTable<SpringJoint2D> kFields = FieldTable<SpringJoint2D>("SpringJoint2D")
                                                         .Field("distance", &SpringJoint2D::distance)
                                                         .Field("frequency", &SpringJoint2D::frequency)
                                                         .Field("dampingRatio", &SpringJoint2D::dampingRatio);
    ReadJointCommon(j, f, ctx);
    kFields.Read(j, f, ctx);
    // {"distance": 2} alone turns automatic distance off, so the given 2 is kept. Adding
    // "autoConfigureDistance": true turns it back on.
    j.autoConfigureDistance = fields::Bool(f, "autoConfigureDistance", !Has(f, "distance"));
  });
  ComponentRegistry::RegisterType<DistanceJoint2D>("DistanceJoint2D", [](DistanceJoint2D& j, const Json& f,
                                                                         TemplateContext& ctx) {
    static const FieldTable<DistanceJoint2D> kFields = FieldTable<DistanceJoint2D>("DistanceJoint2D")
                                                           .Field("distance", &DistanceJoint2D::distance)
                                                           .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
    ReadJointCommon(j, f, ctx);
    kFields.Read(j, f, ctx);
    // Same rule as for the spring: a given distance is taken as meant unless the switch says
    // otherwise.
    j.autoConfigureDistance = fields::Bool(f, "autoConfigureDistance", !Has(f, "distance"));
  });
  ComponentRegistry::RegisterType<SliderJoint2D>("SliderJoint2D",
                                                 [](SliderJoint2D& j, const Json& f, TemplateContext& ctx) {
                                                   ReadJointCommon(j, f, ctx);
                                                   // The fallback is the joint's current angle, so a
                                                   // missing field changes nothing.
                                                   j.angle = fields::Float(f, "angle", j.angle);
                                                   ReadLimits(f, j.useLimits, j.limits, ctx);
                                                   ReadMotor(f, j.useMotor, j.motor, ctx);
                                                 });
  ComponentRegistry::RegisterType<FixedJoint2D>("FixedJoint2D", [](FixedJoint2D& j, const Json& f,
                                                                   TemplateContext& ctx) {
    static const FieldTable<FixedJoint2D> kFields = FieldTable<FixedJoint2D>("FixedJoint2D")
                                                        .Field("frequency", &FixedJoint2D::frequency)
                                                        .Field("dampingRatio", &FixedJoint2D::dampingRatio);
    ReadJointCommon(j, f, ctx);
    kFields.Read(j, f, ctx);
  });
  // Neither a collider nor a joint, so no common part is run: "enabled" and "material" are not
  // read here.
  ComponentRegistry::RegisterType<BuoyancyEffector2D>("BuoyancyEffector2D", [](BuoyancyEffector2D& b, const Json& f,
                                                                               TemplateContext& ctx) {
    static const FieldTable<BuoyancyEffector2D> kFields = FieldTable<BuoyancyEffector2D>("BuoyancyEffector2D")
                                                              .Field("surfaceLevel", &BuoyancyEffector2D::surfaceLevel)
                                                              .Field("density", &BuoyancyEffector2D::density)
                                                              .Field("linearDrag", &BuoyancyEffector2D::linearDrag)
                                                              .Field("angularDrag", &BuoyancyEffector2D::angularDrag)
                                                              .Field("flowAngle", &BuoyancyEffector2D::flowAngle)
                                                              .Field("flowMagnitude",
                                                                     &BuoyancyEffector2D::flowMagnitude);
    kFields.Read(b, f, ctx);
  });
}

}  // namespace bt
