/*
 * Teaches the template loader to build an EditObjData from JSON. Registration ties the type name
 * to ReadEditObjData, which lets the field table fill the plain members, then parses the two
 * enum-like ones by hand because each accepts names as well as numbers. An unknown value fails the
 * template through the context.
 */
#include "level/objects/LevelComponents.h"

#include "engine/core/Log.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/Template.h"
#include "level/objects/EditObjData.h"

namespace bt {

namespace {

const FieldTable<EditObjData> kEditFields = FieldTable<EditObjData>("EditObjData")
                                                .Field("InheritScale", &EditObjData::InheritScale)
                                                .Field("DefaultScale", &EditObjData::DefaultScale)
                                                .Field("ObjData", &EditObjData::ObjData);

void ReadEditObjData(EditObjData& e, const Json& f, TemplateContext& ctx) {
  kEditFields.Read(e, f, ctx);
  // A two-number size has no depth, so [2, 3] ends up as (2, 3, 1).
  if (auto it = f.find("DefaultScale"); it != f.end() && it->is_array() && it->size() == 2) e.DefaultScale.z = 1;
  if (auto it = f.find("sizeTransform"); it != f.end()) {
    if (*it == "Symmetrical" || *it == 1) e.sizeTransform = SizeTransform::Symmetrical;
    else if (*it == "Asymmetrical" || *it == 0) e.sizeTransform = SizeTransform::Asymmetrical;
    else return ctx.Fail(ctx.Source() + ": EditObjData sizeTransform must be Asymmetrical or Symmetrical");
  }
  if (auto it = f.find("transformConstraints"); it != f.end()) {
    if (it->is_number_integer()) {
      e.transformConstraints = it->get<int32_t>();
    } else if (it->is_array()) {
      // Names are OR-ed together from zero: ["Rotate", "ScaleX"] gives 1 | 4 = 5, the same as
      // writing 5 directly, and an empty list gives 0.
      e.transformConstraints = 0;
      for (const Json& name : *it) {
        if (name == "Rotate") e.transformConstraints |= static_cast<int32_t>(TransformConstraints::Rotate);
        else if (name == "ScaleY") e.transformConstraints |= static_cast<int32_t>(TransformConstraints::ScaleY);
        else if (name == "ScaleX") e.transformConstraints |= static_cast<int32_t>(TransformConstraints::ScaleX);
        else return ctx.Fail(ctx.Source() + ": EditObjData transformConstraints: unknown flag " + name.dump());
      }
    } else {
      return ctx.Fail(ctx.Source() + ": EditObjData transformConstraints must be flags or a list of names");
    }
  }
  // Must come after both keys are read, since it overrides one from the other.
  e.EnforceAuthoringRule();
}

}  // namespace

void RegisterLevelComponents() { ComponentRegistry::RegisterType<EditObjData>("EditObjData", ReadEditObjData); }

}  // namespace bt
