/*
 * Tests EffectPlayer, which plays short effects from a pool of sources and music on a source of
 * its own. Play hands out an id, and later calls such as Stop, Pause and IsPlaying use it to reach
 * that one sound. Time moves only when a test runs frames of 1/60 s, so each check sits at a known
 * point in a clip. Effects and music have separate mute switches and volumes, and the music tests
 * show that one leaves the other alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "tests/audio/AudioTestSupport.h"

using namespace bt;

namespace {

class Effects : public test::AudioTest {};

TEST_F(Effects, AnEffectPlaysForItsClipsLengthThenEnds) {
  auto pop = Clip("Audio/pop");  // 0.14 s
  int id = Player().Play(pop);
  EXPECT_EQ(id, 1) << "ids count up from 1";
  EXPECT_TRUE(Player().IsPlaying(id));
  engine().RunFrames(8);  // 0.133 s
  EXPECT_TRUE(Player().IsPlaying(id));
  engine().RunFrames(1);  // 0.15 s
  EXPECT_FALSE(Player().IsPlaying(id));
  // The first effect has ended, yet its id is not handed out again.
  EXPECT_EQ(Player().Play(pop), 2);
  ExpectNoWarningsOrErrors();
}

TEST_F(Effects, TimeScaleDoesNotStretchASound) {
  // Like sound from a speaker, a clip runs on real time: a paused game still hears it end.
  auto pop = Clip("Audio/pop");
  int id = Player().Play(pop);
  Time::setTimeScale(0);
  engine().RunFrames(FramesFor(0.14f));
  EXPECT_FALSE(Player().IsPlaying(id));
  // The time scale is global, so it is put back for later tests. The check above is non-fatal, so
  // this line is reached even when it fails.
  Time::setTimeScale(1);
}

TEST_F(Effects, StopAndStopAllEndEffectsAtOnce) {
  auto draw = Clip("Audio/draw");
  // The arguments after the clip are the volume and the loop flag; a fourth, used further down, is
  // a delay in seconds.
  int a = Player().Play(draw, 1, true);
  int b = Player().Play(draw);
  Player().Stop(a);
  EXPECT_FALSE(Player().IsPlaying(a));
  EXPECT_TRUE(Player().IsPlaying(b));
  int c = Player().Play(draw, 1, true);
  Player().StopAll();
  EXPECT_FALSE(Player().IsPlaying(b));
  EXPECT_FALSE(Player().IsPlaying(c));
  // Covers the looping effects as well: a stopped effect gives up its voice rather than falling
  // silent on it.
  EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 0u);
  Player().Stop(12345);  // unknown ids are ignored
  Player().Stop(EffectPlayer::kNoEffect);
}

TEST_F(Effects, LoopingEffectNeverEndsByItself) {
  auto pop = Clip("Audio/pop");
  int id = Player().Play(pop, 1, true);
  // 120 frames are 2 s, about fourteen times the length of the clip.
  engine().RunFrames(120);
  EXPECT_TRUE(Player().IsPlaying(id));
  Player().Stop(id);
  EXPECT_FALSE(Player().IsPlaying(id));
}

TEST_F(Effects, PoolReusesIdleSourcesAndDropsTemporaryOnes) {
  auto pop = Clip("Audio/pop");
  int first = Player().Play(pop);
  // FramesFor(0.14f) is 8 + 1 = 9 frames, or 0.15 s: the clip is over and its source may be taken
  // again.
  engine().RunFrames(FramesFor(0.14f));
  int second = Player().Play(pop);
  EXPECT_EQ(Player().PoolSize(), 1u) << "the idle source was reused";
  // Both ids were served by the same source, so an id has to stand for one playing of a sound, not
  // for the source behind it.
  EXPECT_FALSE(Player().IsPlaying(first)) << "an old id does not follow its source to the new sound";
  EXPECT_TRUE(Player().IsPlaying(second));

  // A burst overlaps: the pool grows past its size with temporary sources...
  Player().Play(pop);
  Player().Play(pop);
  Player().Play(pop);
  EXPECT_EQ(Player().PoolSize(), 4u);
  // ...which go once idle, leaving the pool's own sources.
  engine().RunFrames(FramesFor(0.14f + EffectPlayer::kMinReuseTime));
  EXPECT_EQ(Player().PoolSize(), static_cast<size_t>(EffectPlayer::kPoolSize));
}

TEST_F(Effects, ASourceJustStartedIsNotReusedEvenIfStopped) {
  auto pop = Clip("Audio/pop");
  int a = Player().Play(pop);
  // No frame runs between the two starts, so no time has passed and the second Play has to add a
  // source although the first is idle.
  Player().Stop(a);
  Player().Play(pop);
  EXPECT_EQ(Player().PoolSize(), 2u) << "reuse waits kMinReuseTime after a start";
}

TEST_F(Effects, DelayedEffectCountsAsPlayingWhileItWaits) {
  auto pop = Clip("Audio/pop");
  int id = Player().Play(pop, 1, false, 0.5f);
  // 31 + 5 = 36 frames are 0.6 s. The sound runs from 0.5 s to 0.64 s, so it is under way here;
  // the 9 frames below reach 0.75 s, past its end.
  engine().RunFrames(FramesFor(0.5f) + 5);  // past the delay, not past the clip
  EXPECT_TRUE(Player().IsPlaying(id));
  engine().RunFrames(FramesFor(0.14f));
  EXPECT_FALSE(Player().IsPlaying(id));
}

TEST_F(Effects, PausedEffectHoldsItsPlaceAndFinishesAfterResume) {
  auto pop = Clip("Audio/pop");
  int id = Player().Play(pop);
  engine().RunFrames(4);
  Player().Pause(id);
  // Paused and playing exclude each other, so a paused effect answers false here although it has
  // not ended.
  EXPECT_FALSE(Player().IsPlaying(id));
  EXPECT_TRUE(Player().IsPaused(id));
  engine().RunFrames(60);
  EXPECT_TRUE(Player().IsPaused(id)) << "a paused sound never ends";
  Player().Resume(id);
  EXPECT_TRUE(Player().IsPlaying(id));
  // Only unpaused frames count: 4 + 4 = 8 are 0.133 s, just short of 0.14 s, and two more make
  // 0.167 s. The 60 paused frames alone would have outlasted the clip.
  engine().RunFrames(4);
  EXPECT_TRUE(Player().IsPlaying(id));
  engine().RunFrames(2);
  EXPECT_FALSE(Player().IsPlaying(id));
}

TEST_F(Effects, MutedEffectsDoNotStartAndVolumesAreClamped) {
  auto pop = Clip("Audio/pop");
  Player().SetEffectsMuted(true);
  EXPECT_EQ(Player().Play(pop), EffectPlayer::kNoEffect);
  EXPECT_FALSE(Player().IsPlaying(EffectPlayer::kNoEffect));
  Player().SetEffectsMuted(false);
  EXPECT_NE(Player().Play(pop), EffectPlayer::kNoEffect);
  // Effects are unmuted again by now, so the missing clip is what gives kNoEffect.
  EXPECT_EQ(Player().Play(nullptr), EffectPlayer::kNoEffect);

  // Volumes are held between 0 and 1: 2.0 is stored as 1.0, and -1.0 below as 0.0.
  Player().SetEffectsVolume(2.0f);
  EXPECT_EQ(Player().EffectsVolume(), 1.0f);
  Player().SetMusicVolume(-1.0f);
  EXPECT_EQ(Player().MusicVolume(), 0.0f);
}

class Music : public test::AudioTest {};

TEST_F(Music, LoopsPastTheEndOfItsClip) {
  auto bg = Clip("Audio/bg");  // 20 s
  Player().PlayMusic(bg);
  // 1261 frames are about 21.02 s. Less one 20 s pass, that leaves 1.02 s, within the tolerance
  // below.
  engine().RunFrames(FramesFor(21.0f));
  EXPECT_TRUE(Player().IsMusicPlaying());
  EXPECT_NEAR(Player().MusicTime(), 1.0f, 0.05f) << "wrapped round to the start";
  EXPECT_EQ(Player().MusicClip(), bg.get());
  ExpectNoWarningsOrErrors();
}

TEST_F(Music, SameClipCarriesOnAnotherReplacesIt) {
  auto bg = Clip("Audio/bg");
  auto draw = Clip("Audio/draw");
  Player().PlayMusic(bg);
  engine().RunFrames(60);
  Player().PlayMusic(bg);
  Player().PauseMusic();
  EXPECT_TRUE(Player().IsMusicPaused());
  EXPECT_FALSE(Player().IsMusicPlaying());
  Player().PlayMusic(bg);
  EXPECT_TRUE(Player().IsMusicPlaying()) << "playing the paused track again resumes it";
  Player().PlayMusic(draw);
  EXPECT_EQ(Player().MusicClip(), draw.get());
  // The replaced track must have given up its voice, or the count would be 2.
  EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 1u) << "one music source";
  Player().StopMusic();
  EXPECT_FALSE(Player().IsMusicPlaying());
  EXPECT_EQ(Player().MusicClip(), nullptr);
}

TEST_F(Music, MutingMusicKeepsItsPlaceAndLeavesEffectsAlone) {
  auto bg = Clip("Audio/bg");
  auto pop = Clip("Audio/pop");
  Player().PlayMusic(bg);
  Player().SetMusicMuted(true);
  EXPECT_TRUE(Player().MusicMuted());
  EXPECT_TRUE(Player().IsMusicPlaying()) << "muted music plays on unheard";
  EXPECT_NE(Player().Play(pop), EffectPlayer::kNoEffect);
  // Now the other way round: muting effects and unmuting music must not affect each other.
  Player().SetEffectsMuted(true);
  Player().SetMusicMuted(false);
  EXPECT_TRUE(Player().IsMusicPlaying());
  EXPECT_EQ(Player().Play(pop), EffectPlayer::kNoEffect);
}

TEST_F(Music, PauseAndResumeContinueTheSameBar) {
  auto bg = Clip("Audio/bg");
  Player().PlayMusic(bg);
  engine().RunFrames(120);  // 2 s in
  Player().PauseMusic();
  engine().RunFrames(300);
  Player().ResumeMusic();
  // 480 frames have run in all, 8 s, but 300 of them were paused, leaving 180 frames or 3 s of
  // music.
  engine().RunFrames(60);
  EXPECT_NEAR(Player().MusicTime(), 3.0f, 0.05f) << "3 s in, not 8 s";
}

}  // namespace
