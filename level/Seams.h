// The calls the game's lower libraries make into libraries built on top of
// them, in one place. The level stage cannot include the water, the HUD or
// the game-scene controller (they build on it), the window manager cannot
// include the ads, and so on: each such call is a slot here, grouped by the
// library that fills it, and that library fills it at start-up (its Register
// function) or while its object lives. A library that may call another
// directly does so and has no slot here (docs/architecture.md).
//
// An empty slot logs once what is skipped and returns its default
// (engine/core/Seam.h); the slots with a fallback of their own say which it
// is. Reset() empties every slot: tests start from it (ResetGameGlobals).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Seam.h"
#include "level/StartType.h"
#include "level/TrackValue.h"

struct SDL_Renderer;

namespace bt {

class ChapterTemplate;
class Component;
class LevelCatalog;
class LevelData;
class Node;
namespace ui {
class PointerEventData;
}

/// The ad banner as a strip along one edge of the screen.
struct BannerStrip {
  /// Height on the screen in pixels; 0 while no banner shows.
  float pixels = 0;
  /// Along the top edge rather than the bottom.
  bool top = false;
};

struct Seams {
  /// The player profile (LevelCatalogProfile, while the profile lives).
  struct Profile {
    /// Null: no play counts (0) and every level after the first is locked.
    LevelCatalog* catalog = nullptr;
  } profile;

  /// The analytics (LarkspurHelper, from Init until it goes). Empty, events
  /// are dropped without a word: a run without analytics is an ordinary one.
  struct Analytics {
    using Track = Seam<void(std::string_view event, const std::vector<TrackValue>& values)>;
    Track track{"analytics.track", Track::kQuiet};
  } analytics;

  /// The game-scene controller (GameScene, while it lives).
  struct Scene {
    /// A won level: schedules the result screen.
    Seam<void(LevelData& data)> gameSuccess{"scene.gameSuccess", "the win leads nowhere"};
    /// Restarts a level (how it starts again, the ad location).
    Seam<void(LevelData& data, StartType type, std::string_view location)> restartLevel{
        "scene.restartLevel", "the lost level is not restarted"};
  } scene;

  /// The water (RegisterWaterSeams).
  struct Water {
    /// Attaches the emitter to a play stage's "WaterParent", before any object exists.
    Seam<void(Node& waterParent)> attachEmitter{"water.attachEmitter", "the level has no water emitter"};
    /// Resets the emitter's water count when a play stage is destroyed.
    Seam<void()> resetEmitterCount{"water.resetEmitterCount", "no water count to reset"};
  } water;

  /// The hint objects (RegisterHintSeams).
  struct Hints {
    /// Closes the hint window when it is open (a play stage that goes takes it along).
    Seam<void()> closeHintView{"hints.closeHintView", "no hint window to close"};
  } hints;

  /// The window manager's pointer relay for breakable objects. Nothing in
  /// the game fills it: empty, a breakable object takes taps through its own
  /// ObjClickReceiver.
  struct Pointer {
    using ClickHandler = std::function<void(ui::PointerEventData& eventData, Component* sender)>;
    Seam<void(Node& node, ClickHandler onClick)> attachPointerRelay{"pointer.attachPointerRelay",
                                                                    "taps reach the object through ObjClickReceiver"};
  } pointer;

  /// The in-level HUD (RegisterHudComponents).
  struct Hud {
    /// The HUD over a level. Empty: GameScene records the level as the last one played.
    Seam<void(LevelData& data, StartType type)> openLevelUIView{"hud.openLevelUIView", "the level has no HUD"};
    Seam<void()> closeLevelUIView{"hud.closeLevelUIView", "no HUD to close"};
    /// Makes the HUD's top bar non-interactive when the HUD is open.
    Seam<void()> lockHudTopBar{"hud.lockHudTopBar", "no HUD bar to lock"};
  } hud;

  /// The screens (RegisterHomeComponents, RegisterLevelScreensComponents).
  struct Screens {
    /// The home window. Empty: the scene's first frame starts the last level itself.
    Seam<void()> openHomeView{"screens.openHomeView", "no home window opens"};
    /// The level list of a chapter (the HUD's back button). Empty: the home window.
    Seam<void(const ChapterTemplate& chapter)> openLevelList{"screens.openLevelList", "no level list opens"};
    /// The moment of a win, before the result's delay: records the grade, so
    /// that a game killed while the result or the three-star offer is up (or
    /// before it opened) keeps the win. Empty: the result window records it.
    Seam<void(LevelData& data)> levelWon{"screens.levelWon", "the grade is recorded by the result"};
    /// After a win: three stars, or the offer to earn the missing ones.
    /// Empty: GameScene records the grade and goes on to the next level.
    Seam<void(LevelData& data)> openResultView{"screens.openResultView", "no result window"};
    Seam<void(LevelData& data)> openThreeStarView{"screens.openThreeStarView", "no three-star window"};
    /// Where the ad banner is, for windows that keep clear of it. Empty: no banner.
    Seam<BannerStrip()> bannerStrip{"screens.bannerStrip", "windows avoid no banner"};
  } screens;

  /// The ads (DesktopAdPresenter, while it lives).
  struct Ads {
    /// The banner's size on the screen in pixels. Empty: (0, 0).
    Seam<Vec2()> bannerPixelSize{"ads.bannerPixelSize", "no banner is drawn"};
  } ads;

  /// The game's start-up (OpenProfileStore).
  struct Startup {
    /// Something the player must hear of at start-up (the profile cannot be
    /// saved): run once by GameScene just after the first screen opened, so
    /// it shows above it; emptied as it runs.
    Seam<void()> notice{"startup.notice", "nothing to tell"};
  } startup;

  /// Stand-ins tests put in for what the game reads from the machine. Empty,
  /// the real one is used (no log).
  struct Replacements {
    /// The analytics' wall clock (LSClock::Override). Empty: the system clock.
    Seam<std::chrono::system_clock::time_point()> clock{"replacements.clock", "the system clock"};
    /// The renderer the "deviceinfo" event describes (DeviceInfo::SetRendererSource).
    /// Empty: the one the game draws with.
    Seam<SDL_Renderer*()> renderer{"replacements.renderer", "the game's renderer"};
    /// The portal's sound. Empty: Common::PlaySoundEffect.
    Seam<void(const std::string& key)> portalSound{"replacements.portalSound", "the sound plays"};
  } replacements;

  /// Empties every slot.
  void Reset();

  /// The process-wide registry.
  static Seams& Get();
};

}  // namespace bt
