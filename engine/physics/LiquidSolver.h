// What Box2D lacks for liquids: the pull and push between nearby drops.
// Bodies marked as liquid (Rigidbody2DDef::liquid) do not collide with each
// other in Box2D; once per step, before the Box2D step, this pass finds every
// pair of liquid drops closer than the interaction radius on a uniform grid
// and changes their velocities so that the crowd behaves as one body of
// liquid (double density relaxation with near pressure, contacts between
// close drops, viscosity): crowded drops push apart, sparse ones draw
// together, a surface levels out and a stream keeps together; close drops are
// moved apart after the Box2D step without being given speed. Box2D still
// moves every drop and resolves its contacts with the rigid bodies, so drops
// push and are pushed by them (and drag the moving ones they touch), and
// triggers, queries and hooks see them as before.
//
// Nothing is allocated per step once the arrays have grown to the largest
// crowd seen. The order of work is fixed (cells in row order, drops of a
// cell in the order they were added), so the same scene steps the same way
// on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class b2Body;

namespace bt {

class Rigidbody2D;

struct LiquidSettings {
  /// Distance within which two drops act on each other, world units.
  float interactionRadius = 0.6f;
  /// Distance between neighbouring drops of liquid at rest, world units.
  float restSpacing = 0.3f;
  /// How hard the crowd resists squeezing and stretching (share of the
  /// density error corrected per step).
  float stiffness = 0.02f;
  /// How hard close drops push apart, whatever the density.
  float nearStiffness = 0.5f;
  /// Damping of approaching and parting drops: linear (1/s) and quadratic (s/unit).
  float viscosity = 20.0f;
  float quadraticViscosity = 2.0f;
  /// Share of the velocity difference between neighbours removed per step (the
  /// crowd moves together).
  float smoothing = 0.02f;
  /// Passes over the drops closer than the contact spacing that stop them
  /// approaching each other (more carry deeper liquid without squeezing it).
  int contactIterations = 8;
  /// Distance below which the contact passes act, world units: a little under
  /// the rest spacing. At the rest spacing itself the drops stack like hard
  /// balls and a settled puddle's top keeps steps one layer high.
  float contactSpacing = 0.25f;
  /// Share of the velocity difference between a drop and a moving (dynamic,
  /// not liquid) body it touches that passes between them per step: flowing
  /// water carries what floats in it, while it still slides freely over
  /// static ground.
  float bodyDrag = 0.5f;
  /// Cap of the speed change per step, units per second.
  float maxCorrection = 4.0f;
  /// Cap of the move that parts close drops per step, world units.
  float maxShift = 0.04f;
};

class LiquidSolver {
 public:
  LiquidSolver();

  LiquidSettings settings;
  /// Call after changing settings.
  void Configure();

  /// Drops take part in the order they were added.
  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);
  size_t MemberCount() const { return members_.size(); }
  /// Drops and pairs in the last step.
  int ActiveCount() const { return count_; }
  int PairCount() const { return pairCount_; }
  /// Density of a drop at rest inside the liquid.
  float RestDensity() const { return restDensity_; }

  /// One pass before the Box2D step of dt seconds under gravity.
  void Step(float dt, Vec2 gravity);
  /// After the Box2D step: moves close drops apart (without giving them speed).
  void AfterStep();

 private:
  void Gather(float dt, Vec2 gravity);
  void BuildGrid();
  void FindPairs();
  void Viscosity(float dt);
  void Contacts();
  void Relax();
  void Scatter(float dt);
  void DragBodies();
  void AddPair(int i, int j);

  std::vector<Rigidbody2D*> members_;
  int count_ = 0;
  int pairCount_ = 0;
  float restDensity_ = 1;
  bool shifted_ = false;
  // Per drop, one array per field.
  std::vector<b2Body*> body_;
  std::vector<float> px_, py_;  // predicted position
  std::vector<float> vx_, vy_;
  std::vector<float> v0x_, v0y_;  // velocity before the pass
  std::vector<float> dx_, dy_;    // displacement by the pressure (becomes velocity)
  std::vector<float> sx_, sy_;    // shift by the near pressure (position only)
  std::vector<float> rho_, rhoNear_;
  std::vector<int32_t> cell_;
  // The grid: drops sorted by cell (row order, stable).
  std::vector<int32_t> cellStart_;
  std::vector<int32_t> sorted_;
  int gridW_ = 0, gridH_ = 0;
  float gridX_ = 0, gridY_ = 0;
  // Per pair.
  std::vector<int32_t> pairI_, pairJ_;
  std::vector<float> pairQ_, pairNx_, pairNy_;
};

}  // namespace bt
