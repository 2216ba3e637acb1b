#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

std::vector<std::string> gOrder;

struct Late : EngineSystem {
  int Order() const override { return 10; }
  void PreUpdate() override { gOrder.push_back("late"); }
};
struct Early : EngineSystem {
  int Order() const override { return -10; }
  void PreUpdate() override {
    gOrder.push_back("early");
    // Systems may be created from inside a phase (a callback asking for a service).
    for (int i = 0; i < 8; ++i) Engine::Get().AddSystem<EngineSystem>();
    Engine::Get().GetOrAddSystem<Late>();
  }
};

class Systems : public test::EngineTest {};

TEST_F(Systems, RunByOrderAndMayBeAddedDuringAPhase) {
  gOrder.clear();
  engine().AddSystem<Early>();
  engine().Frame();  // Late is created during the phase: it joins from the next one
  engine().Frame();
  EXPECT_EQ(gOrder, (std::vector<std::string>{"early", "early", "late"}));
}

}  // namespace
