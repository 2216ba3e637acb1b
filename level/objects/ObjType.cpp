#include "level/objects/ObjType.h"

#include <iterator>

namespace bt {

namespace {

struct Named {
  ObjType kind;
  const char* name;
};

constexpr Named kNames[] = {
    {ObjType::Primitives, "Primitives"}, {ObjType::Duck, "Duck"},
    {ObjType::Bathtub, "Bathtub"},       {ObjType::Rope, "Rope"},
    {ObjType::Water2D, "Water2D"},       {ObjType::Container, "Container"},
    {ObjType::Teeterboard, "Teeterboard"}, {ObjType::Portal, "Portal"},
    {ObjType::Block, "Block"},           {ObjType::Fan, "Fan"},
    {ObjType::MoveCube, "MoveCube"},     {ObjType::Conveyor, "Conveyor"},
    {ObjType::TriggerObj, "TriggerObj"}, {ObjType::Spring, "Spring"},
    {ObjType::Balloon, "Balloon"},       {ObjType::PoleCaster, "PoleCaster"},
    {ObjType::Serration, "Serration"},   {ObjType::InteractObj, "InteractObj"},
    {ObjType::HintObj, "HintObj"},
};

constexpr ObjType kAll[] = {
    ObjType::Primitives, ObjType::Duck,       ObjType::Bathtub,    ObjType::Rope,        ObjType::Water2D,
    ObjType::Container,  ObjType::Teeterboard, ObjType::Portal,    ObjType::Block,       ObjType::Fan,
    ObjType::MoveCube,   ObjType::Conveyor,   ObjType::TriggerObj, ObjType::Spring,      ObjType::Balloon,
    ObjType::PoleCaster, ObjType::Serration,  ObjType::InteractObj, ObjType::HintObj,
};

}  // namespace

std::string ObjTypeName(ObjType kind) {
  for (const Named& n : kNames)
    if (n.kind == kind) return n.name;
  return std::to_string(static_cast<int32_t>(kind));
}

std::optional<ObjType> ParseObjType(std::string_view name) {
  for (const Named& n : kNames)
    if (name == n.name) return n.kind;
  return std::nullopt;
}

const ObjType* AllObjTypes(size_t& count) {
  count = std::size(kAll);
  return kAll;
}

}  // namespace bt
