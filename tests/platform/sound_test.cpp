// Sound-effect buffers and music streams on the dummy audio driver, and the
// same calls without any audio device (run in a child process).
#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "error_of.h"
#include "media_files.h"
#include "platform/bass.h"
#include "platform/directx.h"
#include "platform/runtime.h"
#include "support/audio_held.h"
#include "support/platform_port.h"
#include "support/program_folder.h"

namespace pomlets {
namespace {

using testing::AudioHeld;
using testing::errorOf;
using testing::eventually;

using namespace std::chrono_literals;

// Set only in the child run that SilentAudioTest starts with an audio driver that does not exist.
bool silentChild() { return std::getenv("POMLETS_SILENT_AUDIO_CHILD") != nullptr; }

class SoundTest : public ::testing::Test {
protected:
    testing::TempProgramFolder folder;
    DirectX7 dx;
    DSBUFFERDESC desc;
    WAVEFORMATEX format;

    void SetUp() override {
        // The child's filter already picks SilentAudioTest alone; this skip also keeps the audio
        // fixtures out of the child under any other filter.
        if (silentChild()) GTEST_SKIP() << "runs with audio only";
    }
};

TEST_F(SoundTest, BufferPlaysOnceAndAPlayWhileSoundingGoesOn) {
    auto dsound = dx.DirectSoundCreate("");
    ASSERT_TRUE(dsound->hasAudio());
    dsound->SetCooperativeLevel(nullptr, DSSCL_NORMAL);
    testing::writeWav(folder.file("pop.wav"), 300);
    SoundRef pop = dsound->CreateSoundBufferFromFile(folder.file("pop.wav"), desc, format);
    EXPECT_EQ(loadedFrom(pop), folder.file("pop.wav"));
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, 22050);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.blockAlign, 4);
    // The buffer size follows from the format: 22050 × 300 = 6615000, over 1000 is 6615 frames,
    // and times blockAlign 4 (two channels of 16 bits) gives 26460 bytes.
    EXPECT_EQ(desc.bufferBytes, 22050 * 300 / 1000 * 4);

    EXPECT_FALSE(pop->isPlaying());
    // Until released, held keeps a sounding buffer from running out, so the checks below cannot
    // race its end.
    AudioHeld held;
    pop->Play(DSBPLAY_DEFAULT);
    EXPECT_TRUE(pop->isPlaying());
    // A Play while the buffer sounds neither restarts it nor counts: timesStarted stays at 1.
    pop->Play(DSBPLAY_DEFAULT);
    EXPECT_EQ(timesStarted(pop), 1);
    pop->Stop();
    EXPECT_FALSE(pop->isPlaying());
    pop->Play(DSBPLAY_DEFAULT);
    EXPECT_EQ(timesStarted(pop), 2);
    held.release();
    // Released, the 300 ms sound ends on its own, and the check waits until it has.
    EXPECT_TRUE(eventually([&] { return !pop->isPlaying(); }));
    // Once ended it starts again.
    pop->Play(DSBPLAY_DEFAULT);
    EXPECT_EQ(timesStarted(pop), 3);
    EXPECT_TRUE(pop->isPlaying());
}

TEST_F(SoundTest, EachBufferSoundsOnItsOwn) {
    auto dsound = dx.DirectSoundCreate("");
    testing::writeWav(folder.file("a.wav"), 400, 22050, 1);
    SoundRef a = dsound->CreateSoundBufferFromFile(folder.file("a.wav"), desc, format);
    SoundRef b = dsound->CreateSoundBufferFromFile(folder.file("a.wav"), desc, format);
    EXPECT_EQ(format.channels, 1);
    AudioHeld held;
    // Two buffers from one file are independent: stopping a leaves b sounding.
    a->Play(0);
    b->Play(0);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // Many buffers at once, as a game loads them.
    std::vector<SoundRef> many;
    // Sixty buffers made and started at once must all sound together.
    for (int i = 0; i < 60; ++i) many.push_back(dsound->CreateSoundBufferFromFile(folder.file("a.wav"), desc, format));
    for (auto& s : many) s->Play(0);
    for (auto& s : many) EXPECT_TRUE(s->isPlaying());
}

TEST_F(SoundTest, BadSoundFilesRaiseClearErrors) {
    auto dsound = dx.DirectSoundCreate("");
    EXPECT_EQ(errorOf([&] { dsound->CreateSoundBufferFromFile(folder.file("sounds/none.wav"), desc, format); }),
              err::FileNotFound);
    testing::writeBytes(folder.file("text.wav"), "RIFF but not really a wave sound");
    // A file that begins like a wave but is not one is a bad property, not a missing file.
    EXPECT_EQ(errorOf([&] { dsound->CreateSoundBufferFromFile(folder.file("text.wav"), desc, format); }),
              err::InvalidProperty);
    testing::writeOgg(folder.file("music.ogg"), 200);
    // A valid Ogg stream is refused as an effect too.
    EXPECT_EQ(errorOf([&] { dsound->CreateSoundBufferFromFile(folder.file("music.ogg"), desc, format); }),
              err::InvalidProperty);
    try {
        dsound->CreateSoundBufferFromFile(folder.file("text.wav"), desc, format);
    } catch (const RuntimeError& e) {
        // The error text contains the file name.
        EXPECT_NE(std::string(e.what()).find("text.wav"), std::string::npos);
    }
}

class MusicTest : public SoundTest {
protected:
    // The music output is freed after each music test, also after a failed assertion, so the next
    // test starts with it closed.
    void TearDown() override { BASS_Free(); }
};

TEST_F(MusicTest, AStreamsWholeLife) {
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, 0));
    EXPECT_TRUE(musicOutputState().open);
    testing::writeOgg(folder.file("Track"), 400);  // music files have no extension
    const HSTREAM track = BASS_StreamCreateFile(false, folder.file("Track"), 0, 0, 0);
    ASSERT_NE(track, 0u);
    EXPECT_EQ(BASS_ChannelIsActive(track), 0);  // not started yet
    // Only the volume is checked here; musicStreamVolume reads back the 40 that was set.
    EXPECT_TRUE(BASS_ChannelSetAttributes(track, -1, 40, -101));
    EXPECT_EQ(musicStreamVolume(track), 40);
    AudioHeld held;
    EXPECT_TRUE(BASS_StreamPlay(track, false, 0));
    EXPECT_EQ(BASS_ChannelIsActive(track), 1);

    // Paused, the stream stays active for longer than it lasts.
    EXPECT_TRUE(BASS_Pause());
    EXPECT_TRUE(musicOutputState().paused);
    held.release();
    // 600 ms is longer than the 400 ms track, yet the paused output keeps the stream active, so a
    // pause does not use the stream up.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(BASS_ChannelIsActive(track), 1);
    EXPECT_TRUE(BASS_Start());
    EXPECT_FALSE(musicOutputState().paused);

    EXPECT_TRUE(eventually([&] { return BASS_ChannelIsActive(track) == 0; }));
    EXPECT_TRUE(BASS_StreamFree(track));
    // A second free fails because the handle is gone, and afterwards it reads as inactive with
    // volume -1.
    EXPECT_FALSE(BASS_StreamFree(track));
    EXPECT_EQ(BASS_ChannelIsActive(track), 0);
    EXPECT_EQ(musicStreamVolume(track), -1);
}

// While the music output is paused and no effect sounds, the audio device is
// held, so that SDL mixes no silence; an effect still sounding keeps it
// running until it ends, and an effect started meanwhile or BASS_Start lets
// it run again.
TEST_F(MusicTest, APausedOutputWithNothingSoundingPausesTheDevice) {
    using State = AudioDevice::State;
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, 0));
    // The device the mixer opened, as SDL tells it and as the program holds it.
    const uint32_t opened = audioDevice().id();
    ASSERT_NE(opened, 0u);
    // device() pairs SDL's own status with the program's state, so each check needs both to agree.
    auto device = [opened] { return std::pair(SDL_GetAudioDeviceStatus(opened), audioState()); };
    const auto running = std::pair(SDL_AUDIO_PLAYING, State::open);
    const auto held = std::pair(SDL_AUDIO_PAUSED, State::held);
    // holdWhenQuiet is a pause still waiting on an effect: SDL keeps playing until the effect
    // ends.
    const auto heldWhenQuiet = std::pair(SDL_AUDIO_PLAYING, State::holdWhenQuiet);
    EXPECT_EQ(device(), running);
    EXPECT_TRUE(BASS_Pause());
    EXPECT_EQ(device(), held);
    EXPECT_TRUE(BASS_Start());
    EXPECT_EQ(device(), running);

    auto dsound = dx.DirectSoundCreate("");
    // 20000 ms is far longer than the checks, so the effect is still sounding when the output
    // pauses.
    testing::writeWav(folder.file("long.wav"), 20000);
    SoundRef effect = dsound->CreateSoundBufferFromFile(folder.file("long.wav"), desc, format);
    effect->Play(0);
    EXPECT_TRUE(BASS_Pause());
    EXPECT_EQ(device(), heldWhenQuiet) << "a sounding effect goes on";
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(BASS_Start());
    EXPECT_EQ(device(), running);
    effect->Stop();  // stopped midway: it sounds no more
    // An effect that sounds when the output pauses plays out, and the device
    // is held once it has ended.
    testing::writeWav(folder.file("short.wav"), 150);
    SoundRef blip = dsound->CreateSoundBufferFromFile(folder.file("short.wav"), desc, format);
    blip->Play(0);
    EXPECT_TRUE(BASS_Pause());
    // The 150 ms blip ends by itself while the output stays paused.
    EXPECT_TRUE(eventually([&] { return !blip->isPlaying(); }));
    // The hold follows the effect's end rather than the pause call, so it is waited for.
    EXPECT_TRUE(eventually([&] { return device() == held; })) << "held once the effect has ended";
    EXPECT_TRUE(BASS_Start());
    EXPECT_EQ(device(), running);
    EXPECT_TRUE(BASS_Pause());
    EXPECT_EQ(device(), held);
    effect->Play(0);
    // An effect started while held wakes the device and puts it back to waiting on the effect.
    EXPECT_EQ(device(), heldWhenQuiet) << "an effect started while paused sounds";
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(BASS_Start());
    EXPECT_EQ(device(), running);
    EXPECT_TRUE(BASS_Pause());
    // BASS_Free with an effect sounding defers the close to closeWhenQuiet.
    BASS_Free();
    EXPECT_EQ(device(), std::pair(SDL_AUDIO_PLAYING, State::closeWhenQuiet))
        << "a game's end neither holds nor cuts a sounding effect";
    effect->Stop();  // stopped midway, the last sound counts as ended
    // Stopping the last sound completes the deferred close: SDL reports stopped and the program's
    // device id drops to 0.
    EXPECT_EQ(device(), std::pair(SDL_AUDIO_STOPPED, State::closed));
    EXPECT_EQ(audioDevice().id(), 0u);
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, 0));
    // The next BASS_Init opens a device with the same id as the first.
    EXPECT_EQ(audioDevice().id(), opened);
    EXPECT_EQ(device(), running) << "the next game's output runs";
}

TEST_F(MusicTest, WavWorksAsMusicAndANewStreamEndsTheOld) {
    BASS_Init(1, 44100, 0, nullptr, 0);
    testing::writeWav(folder.file("one.wav"), 3000);
    const HSTREAM one = BASS_StreamCreateFile(false, folder.file("one.wav"), 0, 0, 0);
    const HSTREAM two = BASS_StreamCreateFile(false, folder.file("one.wav"), 0, 0, 0);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    // Two streams from one file get distinct handles, and a wave file is accepted as music.
    EXPECT_NE(one, two);
    AudioHeld held;
    BASS_StreamPlay(one, false, 0);
    EXPECT_EQ(BASS_ChannelIsActive(one), 1);
    BASS_StreamPlay(two, false, 0);
    // Playing the second stream ends the first.
    EXPECT_EQ(BASS_ChannelIsActive(one), 0);
    EXPECT_EQ(BASS_ChannelIsActive(two), 1);
    // Started while the output is paused, it waits for the start.
    BASS_Pause();
    EXPECT_TRUE(BASS_StreamFree(two));
    const HSTREAM three = BASS_StreamCreateFile(false, folder.file("one.wav"), 0, 0, 0);
    BASS_StreamPlay(three, false, 0);
    // Played while paused, three counts as active, though the output stays paused until
    // BASS_Start.
    EXPECT_EQ(BASS_ChannelIsActive(three), 1);
    EXPECT_TRUE(musicOutputState().paused);
    // The volume is kept to 0..100; -1 leaves it.
    BASS_ChannelSetAttributes(three, -1, 250, -101);
    EXPECT_EQ(musicStreamVolume(three), 100);
    // Traced: 250 became 100; here -1 keeps that 100, and the next call shows that 0 is taken as a
    // volume, not as unset.
    BASS_ChannelSetAttributes(three, -1, -1, -101);
    EXPECT_EQ(musicStreamVolume(three), 100);
    BASS_ChannelSetAttributes(three, -1, 0, -101);
    EXPECT_EQ(musicStreamVolume(three), 0);

    // Freeing the output ends every stream; nothing opens until the next start.
    BASS_Free();
    EXPECT_FALSE(musicOutputState().open);
    EXPECT_FALSE(musicOutputState().paused);
    EXPECT_EQ(BASS_ChannelIsActive(three), 0);
    // After BASS_Free the old handles are dead, and creating, playing and pausing fail until
    // BASS_Init runs again.
    EXPECT_FALSE(BASS_StreamFree(one));
    EXPECT_FALSE(BASS_StreamPlay(three, false, 0));
    EXPECT_EQ(BASS_StreamCreateFile(false, folder.file("one.wav"), 0, 0, 0), 0u);
    EXPECT_FALSE(BASS_Pause());
    ASSERT_TRUE(BASS_Init(1, 44100, 0, nullptr, 0));
    const HSTREAM four = BASS_StreamCreateFile(false, folder.file("one.wav"), 0, 0, 0);
    // The new stream's handle is numbered above the last one from before the free.
    EXPECT_GT(four, three);
}

TEST_F(MusicTest, FilesThatCannotBeOpenedGiveHandleZero) {
    BASS_Init(1, 44100, 0, nullptr, 0);
    EXPECT_EQ(BASS_StreamCreateFile(false, folder.file("missing"), 0, 0, 0), 0u);
    testing::writeBytes(folder.file("garbage"), std::string(4000, 'x'));
    EXPECT_EQ(BASS_StreamCreateFile(false, folder.file("garbage"), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(false, folder.path(), 0, 0, 0), 0u);
    // Handle 0 names no stream, so every call on it reports failure instead of raising.
    EXPECT_EQ(BASS_ChannelIsActive(0), 0);
    EXPECT_FALSE(BASS_StreamPlay(0, false, 0));
    EXPECT_FALSE(BASS_StreamFree(0));
    EXPECT_FALSE(BASS_ChannelSetAttributes(0, -1, 50, -101));
}

// Without an audio device: every call works, nothing sounds, nothing raises.
TEST(SilentAudioTest, GameGoesOnWithoutAudio) {
    if (!silentChild()) {
        // The parent reruns this test binary with a driver name SDL cannot open and the child
        // marker set, filtered to this test and with its output dropped; a zero exit status means
        // the child's checks passed.
        const std::string command = "SDL_AUDIODRIVER=no_such_driver POMLETS_SILENT_AUDIO_CHILD=1 '" +
                                    std::string(program_invocation_name) +
                                    "' --gtest_filter=SilentAudioTest.* >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "the run without audio failed: " << command;
        return;
    }
    testing::TempProgramFolder folder;
    DirectX7 dx;
    auto dsound = dx.DirectSoundCreate("");
    // Without a device hasAudio is false, yet buffers are still made and timed.
    EXPECT_FALSE(dsound->hasAudio());
    DSBUFFERDESC desc;
    WAVEFORMATEX format;
    // Without a device the buffer keeps time by the clock, which cannot be held:
    // the sound lasts long enough for the checks made while it sounds.
    testing::writeWav(folder.file("pop.wav"), 1500);
    SoundRef pop = dsound->CreateSoundBufferFromFile(folder.file("pop.wav"), desc, format);
    EXPECT_EQ(format.samplesPerSec, 22050);
    pop->Play(0);
    EXPECT_TRUE(pop->isPlaying());
    pop->Play(0);
    EXPECT_EQ(timesStarted(pop), 1);
    pop->Stop();
    EXPECT_FALSE(pop->isPlaying());
    pop->Play(0);
    EXPECT_TRUE(eventually([&] { return !pop->isPlaying(); }));
    EXPECT_EQ(timesStarted(pop), 2);
    EXPECT_EQ(errorOf([&] { dsound->CreateSoundBufferFromFile(folder.file("none.wav"), desc, format); }),
              err::FileNotFound);

    // BASS_Init reports failure without a device, and the later music calls fail quietly instead
    // of raising.
    EXPECT_FALSE(BASS_Init(1, 44100, 0, nullptr, 0));
    EXPECT_FALSE(musicOutputState().open);
    testing::writeWav(folder.file("song"), 200);
    // Even a valid file gives handle 0 while the output is not open.
    EXPECT_EQ(BASS_StreamCreateFile(false, folder.file("song"), 0, 0, 0), 0u);
    EXPECT_FALSE(BASS_Pause());
    EXPECT_FALSE(BASS_Start());
    BASS_Free();
}

} // namespace
} // namespace pomlets
