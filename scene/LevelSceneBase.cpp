#include "scene/LevelSceneBase.h"

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidRenderer.h"

namespace bt {

void CreateLevelSceneBase() {
  Node* camNode = Node::Create("Main Camera");
  camNode->tag = "MainCamera";
  camNode->SetPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = 20;
  cam->backgroundColor = {0.78f, 0.90f, 0.96f, 1};
  // The water's drops are drawn as one body of liquid by this plane's
  // renderer; the controller's set-up finds it by its tag.
  Node* plane = Node::Create("MetaballPlane");
  plane->tag = "MetaballPlane";
  plane->AddComponent<LiquidRenderer>();
}

}  // namespace bt
