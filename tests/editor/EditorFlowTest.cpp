// The editor played by an author: pull objects out of the palette, move,
// stretch, rotate, copy, delete, play and back, save, load, undo, export.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "editor/EditorData.h"
#include "editor/EditorTransformBorder.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/LiquidRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "format/LevelLimits.h"
#include "format/LevelPack.h"
#include "mechanisms/Portal.h"
#include "tests/editor/EditorFixture.h"
#include "windows/UIManager.h"

namespace bt::test {
namespace {

namespace fs = std::filesystem;

// Looks the frame up afresh on each call, so null means that no selection frame is open. Ask again
// after a tap or key that may close it.
EditorTransformBorder* Frame() { return UIManager::GetInst(false)->GetOpenWindow<EditorTransformBorder>(); }

// The 60 pixel pull stays just under the limit of 64, and the sideways drag is longer but has no
// upward part, so neither may create an object.
TEST_F(EditorTest, PaletteDragPullsOutOneObjectOnlyPast64PixelsUp) {
  Node* item = Window().scrollContent->FindChild("Bathtub");
  ASSERT_NE(item, nullptr);
  Vec2 c = CentreOf(item);
  Drag(c, c + Vec2{200, 0});  // sideways: the palette scrolls, nothing is made
  Drag(c, c + Vec2{0, 60});   // a short pull
  EXPECT_EQ(Stage()->loadedObj.size(), 0u);

  Primitives* tub = PullOut("Bathtub", {2, 3, 0});
  ASSERT_NE(tub, nullptr);
  EXPECT_EQ(Stage()->loadedObj.size(), 1u);
  EXPECT_TRUE(tub->isSleep);
  EXPECT_NEAR(tub->OriginalPos().x, 2, 0.05);  // centred under the finger
  EXPECT_NEAR(tub->OriginalPos().y, 3, 0.05);
}

// One object goes through all three gestures in turn, so each part starts from the position, width
// and selection the previous one left.
TEST_F(EditorTest, MoveStretchAndRotateThroughTheFrame) {
  Primitives* tub = PullOut("Bathtub", {0, 0, 0});
  ASSERT_NE(tub, nullptr);
  // Moving: a drag on the object keeps the grab offset.
  Drag(ScreenOf({0.3f, 0.2f, 0}), ScreenOf({3.3f, 1.2f, 0}));
  // The pointer travels (3, 1), so the centre goes from (0, 0) to (3, 1). An object that snapped
  // to the pointer would end at (3.3, 1.2), well outside the tolerance.
  EXPECT_NEAR(tub->OriginalPos().x, 3, 0.05);
  EXPECT_NEAR(tub->OriginalPos().y, 1, 0.05);

  Tap(ScreenOf({3, 1, 0}));
  EditorTransformBorder* frame = Frame();
  ASSERT_NE(frame, nullptr);
  // Selecting an object swaps the palette for the menu button; later tests tap that button to get
  // the palette back.
  EXPECT_FALSE(Window().scrollTrans->ActiveSelf());
  EXPECT_TRUE(Window().openMenu->ActiveSelf());

  // Left handle outward by one world unit: one unit wider, right edge kept.
  float w = tub->OriginalScale().x;
  // Keeping this edge while the width grows by 1 means the centre moves left by 0.5: (x - 0.5) +
  // (w + 1) / 2 equals x + w / 2.
  float right = tub->OriginalPos().x + w / 2;
  Vec2 h = CentreOf(frame->LeftDragCollider);
  // orthographicSize is half the visible height in world units, and 1024 is the screen height
  // chosen in SetUp. A size of 8 would give 64 pixels per unit.
  float pixelsPerUnit = 1024.0f / (2 * Camera::main()->orthographicSize);
  Drag(h, h - Vec2{pixelsPerUnit, 0});
  EXPECT_NEAR(tub->OriginalScale().x, w + 1, 0.03);
  EXPECT_NEAR(tub->OriginalPos().x + tub->OriginalScale().x / 2, right, 0.03);

  RotateQuarterTurn(tub->node());
  // Brings the angle into 0 to 360 before comparing, so that -270 also reads as 90.
  float z = std::fmod(tub->node()->LocalEulerAngles().z + 360, 360.0f);
  EXPECT_NEAR(z, 90, 0.5);
  EXPECT_EQ(frame->angle->text(), "90.00");
}

TEST_F(EditorTest, APaletteOrCopyBeyondTheMostObjectsALevelHoldsIsRefused) {
  // A level of more objects would not load again, so the author is told at once.
  std::string records;
  // Stops one short of the limit, leaving room for exactly one pull. The boxes sit at (6, -6),
  // away from the points tapped and dragged below.
  for (size_t i = 0; i + 1 < limits::kMaxObjects; ++i)
    records += std::string(i ? "," : "") + R"({"sx":1,"sy":1,"r":0,"px":6,"py":-6,"prefabType":"Box","type":"Primitives"})";
  ASSERT_TRUE(LevelStage::LoadAllObjToEditing(R"({"tutorialHint":"","root":[)" + records + "]}").ok());
  Primitives* tub = PullOut("Bathtub", {-3, 0, 0});  // the last one a level holds
  ASSERT_NE(tub, nullptr);
  ASSERT_EQ(LiveCount(), static_cast<int>(limits::kMaxObjects));
  LogCapture log;
  Tap(ScreenOf({-3, 0, 0}));
  ASSERT_NE(Frame(), nullptr);
  // Control goes down through the queue and stays down while Key sends D. Its release needs a
  // frame of its own, or later keys would still count as chords.
  Input::Get().Queue({InputEvent::Type::KeyDown, {}, bt::Key::LeftControl});
  Key(bt::Key::D);
  Input::Get().Queue({InputEvent::Type::KeyUp, {}, bt::Key::LeftControl});
  engine().RunFrames(1);
  EXPECT_EQ(LiveCount(), static_cast<int>(limits::kMaxObjects));
  EXPECT_TRUE(log.Contains("关卡物体已达上限：300"));
  // The palette is hidden while an object is selected, so the menu button has to bring it back
  // before the next pull.
  Tap(CentreOf(Window().openMenu));
  Node* item = Window().scrollContent->FindChild("Duck");
  ASSERT_NE(item, nullptr);
  // A plain Drag, since PullOut would record a failure when no object appears, and here the
  // refusal is the expected result.
  Drag(CentreOf(item), ScreenOf({2, 2, 0}), 8);
  EXPECT_EQ(LiveCount(), static_cast<int>(limits::kMaxObjects));
  // Removing one makes room again.
  Tap(ScreenOf({-3, 0, 0}));
  // The delete takes the count from the limit to one below it, so the following pull must succeed.
  Key(bt::Key::Delete);
  Tap(CentreOf(Window().openMenu));
  EXPECT_NE(PullOut("Duck", {2, 2, 0}), nullptr);
}

// The duck limit is separate from the limit on all objects: with the ducks full, another duck is
// refused while a bathtub is still accepted.
TEST_F(EditorTest, TheEleventhDuckIsRefusedOtherKindsStillCome) {
  std::string records;
  for (size_t i = 0; i < limits::kMaxDucks; ++i)
    records += std::string(i ? "," : "") + R"({"sx":1,"sy":1,"r":0,"px":6,"py":-6,"prefabType":"","type":"Duck"})";
  // Loading exactly the permitted number must succeed, which shows that the limit itself is
  // allowed and only one more is refused.
  ASSERT_TRUE(LevelStage::LoadAllObjToEditing(R"({"tutorialHint":"","root":[)" + records + "]}").ok());
  Node* item = Window().scrollContent->FindChild("Duck");
  ASSERT_NE(item, nullptr);
  Drag(CentreOf(item), ScreenOf({2, 2, 0}), 8);
  EXPECT_EQ(LiveCount(), static_cast<int>(limits::kMaxDucks));
  EXPECT_NE(PullOut("Bathtub", {-3, 0, 0}), nullptr);
  // What the editor holds loads again.
  EXPECT_TRUE(LevelStage::LoadAllObjToEditing(Stage()->GetJson()).ok());
}

TEST_F(EditorTest, CopyWithControlDLeavesTwinsAndTheFrameOnTheFirst) {
  Primitives* tub = PullOut("Bathtub", {-3, 0, 0});
  ASSERT_NE(tub, nullptr);
  Tap(ScreenOf({-3, 0, 0}));
  ASSERT_NE(Frame(), nullptr);
  Input::Get().Queue({InputEvent::Type::KeyDown, {}, bt::Key::LeftControl});
  Key(bt::Key::D);
  Input::Get().Queue({InputEvent::Type::KeyUp, {}, bt::Key::LeftControl});
  engine().RunFrames(1);
  // Fatal, because the next line indexes the second entry.
  ASSERT_EQ(LiveCount(), 2);
  // The documents include position and size, so equal text means that the copy lies exactly on top
  // of the original.
  EXPECT_EQ(Stage()->loadedObj[1]->GetJson(), tub->GetJson());
  EXPECT_EQ(Frame()->target.Get(), tub);
  // The menu button lies above the frame's background: one tap brings the
  // palette back and closes the frame.
  Tap(CentreOf(Window().openMenu));
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_TRUE(Window().scrollTrans->ActiveSelf());
  EXPECT_TRUE(Window().levelLoadUI->ActiveSelf());
  EXPECT_FALSE(Window().openMenu->ActiveSelf());
}

TEST_F(EditorTest, PlayToggleTakesItsFirstTapWhileAnObjectIsSelected) {
  ASSERT_NE(PullOut("Duck", {0, 2, 0}), nullptr);
  Tap(ScreenOf({0, 2, 0}));
  ASSERT_NE(Frame(), nullptr);
  // The toggle has to react to the same tap that closes the frame; if the frame swallowed it, play
  // would start only on a second tap.
  Tap(CentreOf(Window().editorOrPlay->node()));
  EXPECT_TRUE(Window().editorOrPlay->isOn());
  EXPECT_TRUE(Window().IsPlaying());
  EXPECT_EQ(Frame(), nullptr);
  // A tap on the background itself still only closes the frame.
  Tap(CentreOf(Window().editorOrPlay->node()));
  // The tap above switched play off again, and this pull works only with the editor back in
  // editing mode.
  ASSERT_NE(PullOut("Bathtub", {-3, -2, 0}), nullptr);
  Tap(ScreenOf({-3, -2, 0}));
  ASSERT_NE(Frame(), nullptr);
  Tap(ScreenOf({4, 5, 0}));
  EXPECT_EQ(Frame(), nullptr);
  // Closing the frame by a tap on empty level leaves the palette hidden; only the menu button
  // restores it.
  EXPECT_FALSE(Window().scrollTrans->ActiveSelf());
}

// A portal is a pair of gates, yet PullOut accepts it, so the pair adds a single entry to the
// stage list. The second gate is reached through `other`.
TEST_F(EditorTest, TappingEitherPortalGateAnywhereOnItSelectsIt) {
  Primitives* portal = PullOut("Portal", {4, 4, 0});
  ASSERT_NE(portal, nullptr);
  Portal* other = dynamic_cast<Portal*>(portal)->other.Get();
  ASSERT_NE(other, nullptr);
  Drag(ScreenOf(other->OriginalPos()), ScreenOf({-4, -3, 0}));  // the second gate moves by itself
  EXPECT_NEAR(other->OriginalPos().x, -4, 0.05);
  // The first gate must not follow when its partner is dragged.
  EXPECT_NEAR(portal->OriginalPos().x, 4, 0.05);
  // The middle of a gate has no collider (trigger above, floor below); the
  // tap must still select it, as must taps on the trigger and the floor.
  struct Case { Primitives* gate; float dy; };
  // The offsets cover the middle, the trigger above and the floor below. The second gate is tried
  // at its middle only, to show that it selects itself and not its partner.
  for (Case c : {Case{portal, 0}, Case{portal, 0.3f}, Case{portal, -0.3f}, Case{other, 0}}) {
    Vec3 p = c.gate->OriginalPos();
    Tap(ScreenOf({p.x + 0.4f, p.y + c.dy, 0}));
    ASSERT_NE(Frame(), nullptr) << "gate at " << p.x << " offset " << c.dy;
    EXPECT_EQ(Frame()->target.Get(), c.gate);
    // Closing the frame between cases lets the next tap start from no selection, so a stale target
    // cannot pass for a fresh one.
    Tap(CentreOf(Window().openMenu));
    ASSERT_EQ(Frame(), nullptr);
  }
  // A tap beside the gate selects nothing.
  Tap(ScreenOf({4, 5.5f, 0}));
  // The tap at y 5.5 is 1.5 units above the centre of the gate at y 4.
  EXPECT_EQ(Frame(), nullptr);
}

TEST_F(EditorTest, DeletingOnePortalEndDeletesBoth) {
  Primitives* portal = PullOut("Portal", {4, 4, 0});
  ASSERT_NE(portal, nullptr);
  // A weak reference, because the partner is destroyed below and a plain pointer could not tell
  // that it is gone.
  WeakRef<Portal> otherRef(dynamic_cast<Portal*>(portal)->other.Get());
  ASSERT_TRUE(otherRef);
  Tap(ScreenOf({4, 4, 0}));
  ASSERT_NE(Frame(), nullptr);
  Key(bt::Key::Delete);
  EXPECT_EQ(LiveCount(), 0);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(Frame(), nullptr);
}

TEST_F(EditorTest, PlayAndBackKeepsEveryObjectWhereItWas) {
  ASSERT_NE(PullOut("Duck", {0, 5, 0}), nullptr);
  ASSERT_NE(PullOut("Bathtub", {1, -4, 0}), nullptr);
  // Compared as exact text at the end, so even a small drift in any saved value fails the test.
  std::string before = Stage()->GetJson();
  Window().editorOrPlay->SetIsOn(true);
  // Checked without running a frame: the play stage has to exist as soon as the toggle is set.
  EXPECT_NE(LevelStage::CurStageInst, nullptr);
  engine().RunFrames(90);  // the duck falls in play
  Window().editorOrPlay->SetIsOn(false);
  engine().RunFrames(2);
  EXPECT_EQ(LevelStage::CurStageInst, nullptr);
  EXPECT_EQ(Stage()->GetJson(), before);
}

TEST_F(EditorTest, SaveWritesDocumentThenThumbnailWithoutHintsAndLoadBringsItBack) {
  ASSERT_NE(PullOut("Bathtub", {0, 0, 0}), nullptr);
  ASSERT_NE(PullOut("HintObj", {3, 3, 0}), nullptr);
  std::string doc = Stage()->GetJson();
  // The number stays in the field, so the load at the end of the test reads the same level back.
  Window().levelNumIn->SetText("2001");
  Window().SaveBtnClick();
  // The document is on disk before anything else happens.
  EXPECT_EQ(EditorData::ReadText(levelFolder + "/2001.json").value_or(""), doc);
  // Only the thumbnail is still outstanding here; it is made over the following frames.
  EXPECT_TRUE(Window().IsSaving());
  engine().RunFrames(4);
  // While the thumbnail is being made, the play stage holds the level's objects. The saved
  // document keeps the hint object, which is why the load below must match `doc` in full.
  for (auto& r : LevelStage::CurStageInst->loadedObj) {
    if (!r) continue;
    EXPECT_NE(r->KindName(), "HintObj") << "a hint object is in the thumbnail's stage";
  }
  engine().RunFrames(20);
  EXPECT_FALSE(Window().IsSaving());
  auto png = Image::Load(levelFolder + "/LevelTexture/2001.png");
  ASSERT_TRUE(png) << png.error();
  EXPECT_EQ(png->width(), 512);

  LevelStage::LoadAllObjToEditing("");
  Window().LoadWorld("");
  // A stage without objects gives an empty document, so the match after loading cannot come from
  // leftovers.
  EXPECT_EQ(Stage()->GetJson(), "");
  // One click is enough because there are no unsaved edits to warn about.
  Window().LoadBtnClick();
  EXPECT_EQ(Stage()->GetJson(), doc);
}

// Each edit must form one undo step, even the move, whose drag spans several frames. The four
// documents are the empty stage, the bathtub, the moved bathtub and the added duck.
TEST_F(EditorTest, UndoAndRedoStepThroughEditsBackToTheSameDocument) {
  std::vector<std::string> docs{Stage()->GetJson()};
  ASSERT_NE(PullOut("Bathtub", {0, 0, 0}), nullptr);
  docs.push_back(Stage()->GetJson());
  Drag(ScreenOf({0, 0, 0}), ScreenOf({2, 2, 0}));
  docs.push_back(Stage()->GetJson());
  ASSERT_NE(PullOut("Duck", {-3, 3, 0}), nullptr);
  docs.push_back(Stage()->GetJson());

  // Holds Control around one key press and lets it go in a further frame, so that consecutive
  // chords stay separate.
  auto chord = [&](bt::Key k) {
    Input::Get().Queue({InputEvent::Type::KeyDown, {}, bt::Key::LeftControl});
    Key(k);
    Input::Get().Queue({InputEvent::Type::KeyUp, {}, bt::Key::LeftControl});
    engine().RunFrames(1);
  };
  // Starts at the document before the current one: with four documents the undos visit 2, 1 and 0.
  // The index is signed so that the loop can end below zero.
  for (int i = static_cast<int>(docs.size()) - 2; i >= 0; --i) {
    chord(bt::Key::Z);
    EXPECT_EQ(Stage()->GetJson(), docs[static_cast<size_t>(i)]) << "after undo to step " << i;
  }
  for (size_t i = 1; i < docs.size(); ++i) {
    chord(bt::Key::Y);
    EXPECT_EQ(Stage()->GetJson(), docs[i]) << "after redo to step " << i;
  }
}

TEST_F(EditorTest, LoadingOverUnsavedEditsWarnsFirst) {
  EditorData::SaveJsonData("1001", "");
  // Level 3001 has no objects, so the live count tells which document is on stage: 1 while the
  // duck remains, 0 once the load went through.
  ASSERT_TRUE(EditorData::SaveJsonData("3001", "{\"tutorialHint\":\"\",\"root\":[]}"));
  ASSERT_NE(PullOut("Duck", {0, 0, 0}), nullptr);
  Window().levelNumIn->SetText("3001");
  LogCapture log;
  Window().LoadBtnClick();
  EXPECT_EQ(LiveCount(), 1);  // warned, nothing lost
  EXPECT_TRUE(log.Contains("未保存"));
  Window().LoadBtnClick();  // the second click confirms
  engine().RunFrames(1);
  EXPECT_EQ(LiveCount(), 0);
}

// Tries the refusal twice, first on the data functions directly and then through the window's save
// button.
TEST_F(EditorTest, BadLevelKeysAreRefusedAndNothingIsWritten) {
  for (const char* key : {"../evil", "a/b", "..", "a\\b"}) {
    LogCapture log;
    EXPECT_FALSE(EditorData::SaveJsonData(key, "{}")) << key;
    EXPECT_FALSE(EditorData::ReadJsonData(key)) << key;
    EXPECT_TRUE(log.Contains("level key")) << key;
  }
  // The level folder is `levels` inside the temporary folder, so "../evil" would resolve to this
  // path.
  EXPECT_FALSE(fs::exists(TempDir() / "evil.json"));
  ASSERT_NE(PullOut("Duck", {0, 0, 0}), nullptr);
  Window().levelNumIn->SetText("../evil");
  Window().SaveBtnClick();
  // A refused key must stop the save before the thumbnail work begins.
  EXPECT_FALSE(Window().IsSaving());
  EXPECT_FALSE(fs::exists(TempDir() / "evil.json"));
}

TEST_F(EditorTest, ExportedPackHoldsTheSavedLevels) {
  ASSERT_TRUE(EditorData::SaveJsonData("1001", "{\"tutorialHint\":\"\",\"root\":[]}"));
  ASSERT_TRUE(EditorData::SaveJsonData("1003", "{\"tutorialHint\":\"x\",\"root\":[]}"));
  LogCapture log;
  // The argument is the last level number. Level 1002 is left out on purpose: the export must
  // report the gap and still include 1003.
  fs::path pack = EditorData::SaveOfficialData(1003);
  ASSERT_FALSE(pack.empty());
  EXPECT_EQ(pack.parent_path().generic_string(), levelFolder + "/OfficialJson");
  EXPECT_TRUE(log.Contains(" 导出关卡：1001,1003,"));
  EXPECT_TRUE(log.Contains("<color=red>备份文件不存在:</color>1002"));
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024, giving
  // 202401311545 in the name.
  t.tm_year = 124, t.tm_mon = 0, t.tm_mday = 31, t.tm_hour = 15, t.tm_min = 45;
  EXPECT_EQ(EditorData::PackFileName(t), "OfficialJson202401311545.bytes");
  // Resolves the running test binary through Linux's /proc, goes up two folders and looks for the
  // tool under tools/pack there.
  fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/pack/brimtide-pack";
  // Skips only the check with the external tool; the expectations above have already been
  // evaluated.
  if (!fs::exists(tool)) GTEST_SKIP() << "build brimtide-pack to check the pack with it: " << tool;
  // Errors go into the same file as the listing, so the failure messages below can show them.
  std::string cmd = tool.string() + " list '" + pack.string() + "' > '" +
                    (TempDir() / "list.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string listed = EditorData::ReadText(TempDir() / "list.txt").value_or("");
  EXPECT_NE(listed.find("1001"), std::string::npos) << listed;
  EXPECT_NE(listed.find("1003"), std::string::npos) << listed;
}

TEST_F(EditorTest, RangeReadGivesOneTextPerNumber) {
  ASSERT_TRUE(EditorData::SaveJsonData("1002", "doc"));
  LogCapture log;
  // Both ends are included and the index is the number minus 1001, so 1002 lands at index 1. A
  // missing level keeps its slot as empty text.
  auto list = EditorData::LoadListData(1001, 1003);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], "doc");
  EXPECT_EQ(list[0], "");
  // One message each for 1001 and 1003.
  EXPECT_EQ(log.Count("备份文件不存在"), 2u);
}


// Water poured while trying the level is drawn as the game draws it: the
// scene's "MetaballPlane" takes every drop into one body of liquid.
TEST_F(EditorTest, WaterPouredInPlayIsDrawnAsLiquid) {
  ASSERT_NE(PullOut("Duck", {0, -4, 0}), nullptr);
  Window().editorOrPlay->SetIsOn(true);
  engine().RunFrames(2);
  Node* plane = engine().FindWithTagFirst("MetaballPlane");
  ASSERT_NE(plane, nullptr);
  auto* liquid = plane->GetComponent<LiquidRenderer>();
  ASSERT_NE(liquid, nullptr);
  EXPECT_EQ(liquid->sortingLayerName, "Water");
  // The pointer stays down through all 60 frames and is released only after the counts are read.
  Input::Get().Press(ScreenOf({-2, 3, 0}));
  engine().RunFrames(60);
  // Draws once after pouring, so that the counts below describe a frame containing the drops.
  RenderSystem::Get().RenderFrame();
  EXPECT_GT(liquid->DropCount(), 20);
  EXPECT_GT(liquid->LastTriangleCount(), 0);
  Input::Get().Release();
}

}  // namespace
}  // namespace bt::test
