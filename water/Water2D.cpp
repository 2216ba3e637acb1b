/*
 * Builds a pool's surface as a two-row strip mesh and animates the upper row as a chain of damped
 * springs. Applying a record in play sets the size, builds the mesh and then makes the columns
 * from its upper vertices; Update moves the columns and writes their heights back into those
 * vertices. Physics callbacks feed the same columns: a poured drop lifts their rest height for
 * good, while another body only adds speed, which the next Update turns into waves. While isSleep
 * is set the springs, splashes and drops are all idle.
 */
#include "water/Water2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LiquidSolver.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "level/factory/KindRegistration.h"
#include "water/DynamicParticle.h"
#include "water/ParticleGenerator.h"

BRIMTIDE_KIND(Water2D)

namespace bt {

namespace {
constexpr const char* kRefractionKeyword = "DISABLE_REFRACTION";
// A splash throws a random count of drops from this range (upper end excluded).
constexpr int kSplashMin = 10;
constexpr int kSplashMaxExclusive = 20;
}  // namespace

// Renderer, collider, effector and "Shadow" child may each be absent: the pointer then stays null
// and later uses test it.
void Water2D::Awake() {
  Primitives::Awake();
  renderer = node()->GetComponent<MeshRenderer>();
  if (renderer) mat = &renderer->material();
  myCollider = node()->GetComponent<BoxCollider2D>();
  buoyancy = node()->GetComponent<BuoyancyEffector2D>();
  if (renderer && renderer->sharedMaterial()) {
    Material& shared = *renderer->sharedMaterial();
    if (shared.IsKeywordEnabled(kRefractionKeyword) != DISABLE_REFRACTION) {
      if (DISABLE_REFRACTION) shared.EnableKeyword(kRefractionKeyword);
      else shared.DisableKeyword(kRefractionKeyword);
    }
  }
  if (renderer) {
    renderer->sortingLayerName = aortingLayerName;
    renderer->sortingOrder = orderInLayer;
  }
  waterDiTrans = node()->FindChild("Shadow");
  if (waterDiTrans) {
    renderer2 = waterDiTrans->GetComponent<MeshRenderer>();
    if (renderer2) renderer2->sortingLayerName = "Water";
  }
}

Result<bool> Water2D::Deserialization(const bt::Json& record) {
  auto base = Primitives::Deserialization(record);
  if (!base) return base;
  // An editing stage shows the template's mesh, scaled with the node.
  if (isSleep) return true;
  // The order matters: GenerateMesh reads width and height, and InitColumns takes its columns from
  // the mesh GenerateMesh has just put on the filter. Awake must have run before, or the "Shadow"
  // child is not known yet and gets no mesh.
  width = originalScale.x;
  height = originalScale.y;
  GenerateMesh();
  InitColumns();
  return true;
}

std::string Water2D::Serialize() {
  if (isSleep) return Primitives::Serialize();
  // In play the node's scale is not the pool's size, so the size is kept aside while the placement
  // is read back from the node. What drops have added is held in risen alone and is not part of
  // originalScale.
  Vec3 poolSize = originalScale;
  RefreshPlacementFromNode();
  originalScale = poolSize;
  return WritePlacementKeys();
}

void Water2D::SetTransform() {
  if (isSleep) {
    Primitives::SetTransform();
  } else {
    // Position and rotation only: the mesh is already built at full size, so scaling the node too
    // would apply the size twice.
    node()->SetLocalPosition(OriginalPos());
    node()->SetLocalEulerAngles(OriginalRotation());
  }
  if (mat) mat->mainTextureScale = {originalScale.x / 2, originalScale.y / 2};
  FitWaterLine();
}

void Water2D::FitWaterLine() {
  // The bottom stays where it was placed; what has risen extends the box upwards.
  if (!isSleep && myCollider) {
    // The offset is half the growth, which keeps the bottom edge fixed: height 4 with risen 0.4
    // gives a box 4.4 high centred at 0.2, so from -2 to 2.4.
    myCollider->SetSize({originalScale.x, originalScale.y + risen});
    myCollider->SetOffset({0, risen / 2});
  }
  // The float line lies half a unit below the placed top edge, but not below the centre: height 4
  // gives 1.5, height 1 or less gives 0, each plus risen.
  if (buoyancy) buoyancy->surfaceLevel = std::max(0.0f, 0.5f * originalScale.y - 0.5f) + risen;
}

float Water2D::DropArea() {
  // Poured water packs as a triangular lattice of the liquid's rest spacing.
  const float s = LiquidSettings{}.restSpacing;
  return s * s * std::sqrt(3.0f) / 2;
}

void Water2D::TakeDrop(DynamicParticle* drop) {
  if (!drop || isSleep || width <= 0) return;
  // A drop already out of play is ignored, so a second contact cannot raise the surface twice.
  if (!drop->node()->ActiveSelf()) return;
  if (ParticleGenerator* emitter = ParticleGenerator::Inst) emitter->RemoveWaterPartical(drop);
  else drop->node()->SetActive(false);
  const float rise = DropArea() / width;
  risen += rise;
  // Rest and current height move together and Speed is left alone, so the spring sees no new
  // difference and the rise starts no wave. The vertices are lifted below by the same amount,
  // without waiting for Update.
  for (WaterColumn& c : columns) {
    c.TargetHeight += rise;
    c.Height += rise;
    c.lastHeight += rise;
  }
  if (myMesh) {
    std::vector<Vec3>& verts = myMesh->vertices;
    for (size_t v = firstUpVertex; v < verts.size(); ++v) verts[v].y += rise;
    myMesh->RecalculateBounds();
  }
  FitWaterLine();
}

void Water2D::GenerateMesh() {
  // A pool needs at least one segment to have a surface at all.
  const int n = std::max(1, waterSubdivisions);
  const int perRow = n + 1;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = kMeshName;
  mesh->vertices.resize(2 * perRow);
  mesh->uv.resize(2 * perRow);
  mesh->colors.resize(2 * perRow);
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i <= n; ++i) {
      // Lower row first, then the upper row; InitColumns relies on this order. With n = 2 the
      // lower edge is vertices 0 to 2 and the upper edge 3 to 5, and the first segment's triangles
      // are 0, 3, 1 and 3, 4, 1.
      int v = r * perRow + i;
      mesh->vertices[v] = {i * width / n - width / 2, r * height - height / 2, 0};
      mesh->uv[v] = {static_cast<float>(i) / n, static_cast<float>(r)};
      mesh->colors[v] = r == 0 ? deepColor : surfaceColor;
    }
  }
  mesh->triangles.reserve(6 * n);
  for (int i = 0; i < n; ++i) {
    for (int t : {i, perRow + i, i + 1, perRow + i, perRow + 1 + i, i + 1}) mesh->triangles.push_back(t);
  }
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  proceduralMesh = mesh;
  if (auto* filter = node()->GetComponent<MeshFilter>()) filter->sharedMesh = mesh;
  if (waterDiTrans)
    if (auto* filter = waterDiTrans->GetComponent<MeshFilter>()) filter->sharedMesh = mesh;
}

void Water2D::InitColumns() {
  auto* filter = node()->GetComponent<MeshFilter>();
  myMesh = filter ? filter->sharedMesh : proceduralMesh;
  auto* shadowFilter = waterDiTrans ? waterDiTrans->GetComponent<MeshFilter>() : nullptr;
  meshDi = shadowFilter ? shadowFilter->sharedMesh : nullptr;
  columns.clear();
  if (!myMesh || myMesh->vertices.empty()) {
    meshVertices = nullptr;
    return;
  }
  myMesh->MarkDynamic();
  if (meshDi) meshDi->MarkDynamic();
  // Points into the mesh that myMesh keeps alive, so the two must be replaced together.
  meshVertices = &myMesh->vertices;
  int count = static_cast<int>(meshVertices->size());
  firstUpVertex = count / 2;
  float rest = meshVertices->back().y;
  int columnCount = count - firstUpVertex;
  columns.resize(columnCount);
  for (int i = 0; i < columnCount; ++i) columns[i] = {rest, rest, 0, rest, this, i};
  leftDeltas_.assign(columnCount, 0);
  rightDeltas_.assign(columnCount, 0);
}

void Water2D::Update() {
  if (isSleep || columns.empty() || !meshVertices) return;
  const int count = static_cast<int>(columns.size());
  // 1. Every column springs towards its rest height.
  for (WaterColumn& c : columns) {
    // Speed is updated before Height uses it. A column resting 1 below its target gets speed 0.025
    // with the default fields and climbs 0.025; in the next frame the speed is 0.04875.
    c.Speed += Tension * (c.TargetHeight - c.Height) - Dampening * c.Speed;
    c.Height += c.Speed;
    c.lastHeight = c.Height;
  }
  // 2. Differences spread to the neighbours, a few passes a frame.
  for (int pass = 0; pass < neighbours; ++pass) {
    // Deltas are all computed before any height changes, so the result does not depend on the
    // order of columns. Each pair is seen from both sides with opposite signs: heights 1 and 0
    // with Spread 0.25 become 0.75 and 0.25, so spreading keeps the sum of heights.
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        leftDeltas_[i] = Spread * (columns[i].Height - columns[i - 1].Height);
        columns[i - 1].Speed += leftDeltas_[i];
      }
      if (i < count - 1) {
        rightDeltas_[i] = Spread * (columns[i].Height - columns[i + 1].Height);
        columns[i + 1].Speed += rightDeltas_[i];
      }
    }
    for (int i = 0; i < count; ++i) {
      if (i > 0) columns[i - 1].Height += leftDeltas_[i];
      if (i < count - 1) columns[i + 1].Height += rightDeltas_[i];
    }
  }
  // 3. The upper edge follows the columns (the shadow shares or copies it).
  std::vector<Vec3>& verts = *meshVertices;
  for (int i = 0; i < count && firstUpVertex + i < static_cast<int>(verts.size()); ++i)
    verts[firstUpVertex + i].y = columns[i].Height;
  if (meshDi && meshDi != myMesh) meshDi->vertices = verts;
  // 4. An idle wave walks across the surface, nudging each column it reaches.
  if (idleFactor > 0) {
    float last = static_cast<float>(count - 1);
    float step = Time::deltaTime() * idleWavesSpeed;
    idleWaveCounter = idleWaveCounter < last ? std::min(last, idleWaveCounter + step) : std::max(last, idleWaveCounter - step);
    int whole = static_cast<int>(std::floor(idleWaveCounter));
    // A slow wave stays on one column for several frames and nudges it only once. A step of
    // several columns nudges just the one it lands on; the clamp to the last column makes sure
    // that one is reached before the wave restarts at 0.
    if (whole != lastIdleWaveColumn && whole >= 0 && whole < count) {
      columns[whole].Speed += idleFactor;
      lastIdleWaveColumn = whole;
    }
    if (idleWaveCounter >= last) idleWaveCounter = 0;
  }
}

// Compares in world space on both axes, so the node's rotation and scale count. Returns -1 when
// there is no surface, which callers must check before indexing.
int Water2D::NearestColumn(Vec2 worldPoint) const {
  if (!meshVertices || columns.empty()) return -1;
  const std::vector<Vec3>& verts = *meshVertices;
  int best = -1;
  float bestDistance = 0;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    int v = firstUpVertex + i;
    if (v >= static_cast<int>(verts.size())) break;
    Vec2 p = node()->TransformPoint(verts[v].xy());
    float d = (p - worldPoint).SqrLength();
    // Strictly nearer only: the first of equally near vertices wins.
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void Water2D::Splash(float worldX, float momentum, float reach) {
  if (isSleep || columns.empty()) return;
  const int count = static_cast<int>(columns.size());
  // The sign is kept, so a falling body pushes the surface down: with the default bound, momentum
  // -80 is cut to -50 and gives a push of -5.
  float push = Mathf::Clamp(momentum, -maxWaterForceApplied, maxWaterForceApplied) * kPushShare;
  Vec2 point{worldX, node()->Position().y + height / 2};
  int hit = NearestColumn(point);
  if (hit < 0) return;
  columns[hit].Speed += push;
  // Wider bodies move the columns beside the hit one as well, less the farther.
  float segment = width / static_cast<float>(std::max(1, count - 1));
  int k = segment > 0 ? static_cast<int>(std::floor(reach / segment)) : 0;
  k = std::clamp(k, 0, count - 1);
  // The hit column adds the push to its speed, but those beside it have theirs replaced. With push
  // -5, divisor 1 and a reach of three segments, the first neighbours get -2.5 and the second
  // about -1.67; the loop stops before the third.
  for (int j = 1; j < k; ++j) {
    float s = push / (objectSizeDampening * (j + 1));
    if (hit + j < count) columns[hit + j].Speed = s;
    if (hit - j >= 0) columns[hit - j].Speed = s;
  }
  if (instantiatedWaterSplash) {
    Vec2 at = node()->TransformPoint((*meshVertices)[firstUpVertex + hit].xy());
    instantiatedWaterSplash->node()->SetPosition({at.x, at.y, instantiatedWaterSplash->node()->Position().z});
    instantiatedWaterSplash->Emit(Random::Range(kSplashMin, kSplashMaxExclusive));
  }
}

// Serves entering and leaving alike, since the velocity's sign gives the direction of the push. A
// collider without a rigid body makes no wave.
void Water2D::BodyCrossed(Collider2D* other) {
  if (isSleep || !other) return;
  Rigidbody2D* body = other->AttachedRigidbody();
  if (!body) return;
  float momentum = body->Velocity().y * body->Mass();
  Splash(body->Position().x, momentum, other->GetBounds().size.x / 2);
}

void Water2D::OnTriggerEnter2D(Collider2D* other) {
  // Only a drop's solid collider counts as the drop arriving. The return keeps a taken drop from
  // also pushing the surface.
  if (other && !other->IsTrigger() && !isSleep && other->node()->tag == "DynamicParticle") {
    if (auto* drop = other->node()->GetComponent<DynamicParticle>()) {
      TakeDrop(drop);
      return;
    }
  }
  BodyCrossed(other);
}
void Water2D::OnTriggerExit2D(Collider2D* other) {
  // A drop leaves only as it is taken in; it makes no wave of its own.
  if (other && other->node()->tag == "DynamicParticle") return;
  BodyCrossed(other);
}

}  // namespace bt
