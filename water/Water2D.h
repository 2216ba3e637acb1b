// A rectangular body of standing water (docs/water-pool.md). Its surface is a
// strip mesh whose upper edge is a row of damped springs ("columns"): bodies
// crossing the surface push the nearest column, the push spreads to the
// neighbours, and optional idle waves run across. The buoyancy effector of
// the template makes bodies float; the pool keeps its surface level and the
// trigger box in step with the placement. Width and height are the record's
// "sx" and "sy"; the pool has no keys of its own. Poured drops that fall in
// join the pool: they leave play and the surface rises by their share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactListener.h"
#include "level/objects/Primitives.h"
#include "water/WaterColumn.h"

namespace bt {

class BoxCollider2D;
class BuoyancyEffector2D;
class Collider2D;
class DynamicParticle;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;

class Water2D : public Primitives, public ContactListener {
 public:
  /// Name of the built surface mesh.
  static constexpr const char* kMeshName = "Water plane";
  /// Share of a crossing body's momentum that reaches the surface.
  static constexpr float kPushShare = 0.1f;

  // --- tuning (template fields) ----------------------------------------------
  /// Sorting layer of the surface's renderer.
  std::string aortingLayerName = "WaterUp";
  /// Sorting order of that renderer.
  int orderInLayer = 0;
  /// Size of the pool, world units; replaced by "sx" and "sy" when a record is applied.
  float width = 1;
  float height = 1;
  /// Mesh segments across the width; one column per segment edge.
  int waterSubdivisions = 1;
  /// Spring stiffness pulling each column to its rest height, per frame.
  float Tension = 0.025f;
  /// Velocity damping of each column, per frame.
  float Dampening = 0.025f;
  /// Share of a height difference passed to each neighbour per pass.
  float Spread = 0.25f;
  /// Divisor of the push given to the columns beside the hit column.
  float objectSizeDampening = 1;
  /// Spreading passes per frame.
  int neighbours = 8;
  /// Speed an idle wave adds to the column it reaches; 0 = no idle waves.
  float idleFactor = 0;
  /// Columns per second the idle wave travels.
  float idleWavesSpeed = 0;
  /// Bound on the momentum (mass x speed) a body passes to the surface.
  float maxWaterForceApplied = 50;
  /// The surface material's "DISABLE_REFRACTION" keyword.
  bool DISABLE_REFRACTION = false;
  /// Optional splash effect, emitted where a body crosses the surface.
  ParticleSystem* instantiatedWaterSplash = nullptr;
  /// Vertex colours of the built mesh: along the lower and the upper edge.
  Color deepColor{0.06f, 0.36f, 0.72f, 1};
  Color surfaceColor{0.45f, 0.8f, 1, 1};

  // --- working state --------------------------------------------------------------
  std::vector<WaterColumn> columns;
  /// The built mesh, shared by the pool's and the "Shadow" child's filters.
  std::shared_ptr<Mesh> proceduralMesh;
  /// Alias of the built mesh's vertices: the upper edge follows the columns.
  std::vector<Vec3>* meshVertices = nullptr;
  /// The meshes of the pool's own filter and of its "Shadow" child's.
  std::shared_ptr<Mesh> myMesh;
  std::shared_ptr<Mesh> meshDi;
  /// Index of the first upper-edge vertex.
  int firstUpVertex = 0;
  BoxCollider2D* myCollider = nullptr;
  BuoyancyEffector2D* buoyancy = nullptr;
  /// The pool renderer's own material.
  Material* mat = nullptr;
  MeshRenderer* renderer = nullptr;
  MeshRenderer* renderer2 = nullptr;
  /// The "Shadow" child.
  Node* waterDiTrans = nullptr;
  /// Position of the idle wave, in columns from 0.
  float idleWaveCounter = 0;
  int lastIdleWaveColumn = -1;
  /// How far poured drops have raised the surface since the pool was placed, local units.
  float risen = 0;

  // --- operations ----------------------------------------------------------------
  void Awake() override;
  /// The base record; a pool in play then builds its surface to "sx" x "sy".
  Result<bool> Deserialization(const bt::Json& record) override;
  /// The common keys. In play the size is the pool's own (the node keeps the
  /// template's scale there), so a play stage saves what it shows.
  std::string Serialize() override;
  /// In play the trigger box takes the size (the node keeps its scale); the
  /// material's texture scale and the buoyancy surface follow in both cases.
  void SetTransform() override;
  /// Builds the strip mesh of waterSubdivisions segments, width x height.
  void GenerateMesh();
  /// One column per upper-edge vertex, all at rest.
  void InitColumns();
  /// Spring step, spreading, mesh update and idle waves (not while asleep).
  void Update() override;
  /// A body crossing the surface at world x with the given vertical momentum
  /// (mass x speed) and half-width: the nearest column is pushed, the ones
  /// beside it within reach follow; the splash plays there.
  void Splash(float worldX, float momentum, float reach);
  /// A poured drop reaching the water: it leaves play (back to the emitter's
  /// free list) and the surface, float line and trigger box rise by the area
  /// it stood for (one rest-spacing lattice cell) spread over the width.
  void TakeDrop(DynamicParticle* drop);
  /// Area of liquid one poured drop stands for, world units squared.
  static float DropArea();
  /// Index of the column whose upper-edge vertex is nearest the world point.
  int NearestColumn(Vec2 worldPoint) const;

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 private:
  void BodyCrossed(Collider2D* other);
  /// Trigger box and float line for the placed size plus what has risen.
  void FitWaterLine();
  // Spreading deltas, reused every frame.
  std::vector<float> leftDeltas_;
  std::vector<float> rightDeltas_;
};

}  // namespace bt
