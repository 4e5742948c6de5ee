#include "TableFixture.h"

#include "dispatch/UserDetail.h"
#include "platform/Timer.h"
#include "support/FifoWatch.h"
#include "table/Mod_Music.h"
#include "table/Operate.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A tiny valid WAV file (8 kHz mono, 16-bit, a few samples).
void WriteWav(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const int samples = 80;
    QByteArray d;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        d.append(static_cast<char>(v & 0xFF));
        d.append(static_cast<char>(v >> 8));
    };
    d.append("RIFF");
    u32(36 + samples * 2);
    d.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    d.append("data");
    u32(samples * 2);
    d.append(QByteArray(samples * 2, '\0'));
    f.write(d);
}

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SoundDevice::InstallFake(true);
        SoundOn = -1;
        Mod_Sound::InitDirectSound(nullptr);
    }
    void TearDown() override {
        SoundDevice::UninstallFake();
        SoundOn = -1;
    }
    QString File(const QString& name) {
        const QString p = dir.path() + QLatin1Char('/') + name;
        WriteWav(p);
        return p;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(Sound, MissingFilesLeaveTheChannelSilentAndSoundOn) {
    const QString ok = File("dapai.wav");
    Mod_Sound::PlaySound(ok, 0, 0);
    EXPECT_TRUE(SoundDevice::EffectPlaying());
    Mod_Sound::PlaySound(dir.path() + "/missing.wav", 0, 0);
    EXPECT_FALSE(SoundDevice::HasEffect()); // the old sound was replaced by silence
    EXPECT_EQ(SoundOn, -1);
    // Not a WAV file.
    QFile junk(dir.path() + "/junk.wav");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a wave file at all");
    junk.close();
    Mod_Sound::PlaySound(junk.fileName(), 0, 0);
    EXPECT_FALSE(SoundDevice::HasEffect());
    // The next sound plays normally.
    Mod_Sound::PlaySound(ok, 0, 0);
    EXPECT_EQ(SoundDevice::EffectFile(), ok);
    EXPECT_TRUE(SoundDevice::EffectPlaying());
    Mod_Sound::StopSound();
    EXPECT_FALSE(SoundDevice::EffectPlaying());
    Mod_Music::StopMusic();
}

// A FIFO where a sound or voice should be is never opened in a way that waits: the table goes on, the
// channel stays silent and sound stays on.
TEST_F(Sound, AFifoAtASoundsNameDoesNotHoldTheTable) {
    const QString name = dir.path() + "/dapai.wav";
    FifoWatch fifo(QFile::encodeName(name));
    ASSERT_TRUE(fifo.Made());
    Mod_Sound::PlaySound(name, 0, 0);
    Mod_Sound::PlaySeatSound(name, 1);
    EXPECT_FALSE(SoundDevice::HasEffect());
    EXPECT_TRUE(SoundDevice::SeatFile(1).isEmpty());
    EXPECT_FALSE(fifo.Waited());
    EXPECT_EQ(SoundOn, -1);
    // A folder at the name is no sound either.
    Mod_Sound::PlaySound(dir.path(), 0, 0);
    EXPECT_FALSE(SoundDevice::HasEffect());
}

TEST_F(Sound, NoDeviceTurnsSoundOffQuietly) {
    SoundDevice::InstallFake(false);
    SoundOn = -1;
    Mod_Sound::InitDirectSound(nullptr);
    EXPECT_EQ(SoundOn, -1) << "the device is looked for at the first sound, not at start-up";
    Mod_Sound::PlaySound("/nonexistent/majiang.wav", -1, 0);
    EXPECT_EQ(SoundOn, -1) << "a file that cannot play looks for no device";
    Mod_Sound::PlaySound(File("majiang.wav"), -1, 0); // start-up's own call still runs, silently
    EXPECT_EQ(SoundOn, 0);
    EXPECT_FALSE(SoundDevice::HasEffect());
    Mod_Sound::SetVolume(3000);
    Mod_Sound::StopSound();
}

TEST_F(Sound, EffectChannelLoopAndVolume) {
    const QString music = File("majiang.wav");
    Mod_Sound::PlaySound(music, -1, 0);
    EXPECT_TRUE(SoundDevice::EffectLooping());
    struct Case {
        int vol, want;
    } cases[] = {{3000, 0}, {0, -3000}, {1500, -1500}, {-1, -1500}, {3001, -1500}};
    for (const Case& c : cases) {
        Mod_Sound::SetVolume(c.vol);
        EXPECT_EQ(SoundDevice::EffectVolume(), c.want) << c.vol;
    }
    // A new sound replaces the loop and plays once.
    const QString voice = File("v00100215.wav");
    Mod_Sound::PlaySound(voice, 0, 0);
    EXPECT_EQ(SoundDevice::EffectFile(), voice);
    EXPECT_FALSE(SoundDevice::EffectLooping());
}

// The background sound shares the effect channel: the first effect or voice ends it for good, until the
// music is switched on again. At start-up it waits for its timer, and gives way to a sound before then.
TEST_F(Sound, TheBackgroundSoundLoopsUntilTheFirstEffectReplacesIt) {
    const QString music = File("majiang.wav");
    const QString discard = File("dapai.wav");
    QWidget window;
    Mod_Sound::InitDirectSound(&window);
    Mod_Sound::PlayMusicAfterStart(music);
    EXPECT_FALSE(SoundDevice::DeviceLookedFor() || SoundDevice::HasEffect());
    Timer* wait = window.findChild<Timer*>(QStringLiteral("TimerMusic"));
    ASSERT_TRUE(wait && wait->Enabled());
    wait->fire();
    EXPECT_FALSE(wait->Enabled());
    EXPECT_EQ(SoundDevice::EffectFile(), music);
    EXPECT_TRUE(SoundDevice::EffectLooping());
    EXPECT_EQ(SoundDevice::EffectVolume(), 0);

    Mod_Sound::PlaySound(discard, 0, 0);
    EXPECT_EQ(SoundDevice::EffectFile(), discard);
    EXPECT_FALSE(SoundDevice::EffectLooping()) << "the music is gone, not paused";
    Mod_Sound::PlayMusic(music);
    EXPECT_EQ(SoundDevice::EffectFile(), music);
    EXPECT_TRUE(SoundDevice::EffectPlaying() && SoundDevice::EffectLooping());
    Mod_Sound::StopMusic();
    EXPECT_FALSE(SoundDevice::EffectPlaying());

    // A sound or a stop before the timer takes the music's place.
    for (const bool effect : {true, false}) {
        Mod_Sound::PlayMusicAfterStart(music);
        ASSERT_TRUE(wait->Enabled());
        if (effect)
            Mod_Sound::PlaySound(discard, 0, 0);
        else
            Mod_Sound::StopSound();
        EXPECT_FALSE(wait->Enabled()) << effect;
    }
    EXPECT_EQ(SoundDevice::EffectFile(), discard);
    Mod_Sound::InitDirectSound(nullptr);
}

TEST_F(Sound, SeatChannelsAreIndependent) {
    const QString effect = File("dapai.wav");
    const QString p1 = File("v2710130010"
                            "01.wav");
    const QString p2 = File("v2720020020"
                            "03.wav");
    Mod_Sound::PlaySound(effect, 0, 0);
    Mod_Sound::PlaySeatSound(p1, 1);
    Mod_Sound::PlaySeatSound(p2, 2);
    EXPECT_EQ(SoundDevice::EffectFile(), effect);
    EXPECT_TRUE(SoundDevice::EffectPlaying());
    EXPECT_EQ(SoundDevice::SeatFile(1), p1);
    EXPECT_EQ(SoundDevice::SeatFile(2), p2);
    Mod_Sound::PlaySeatSound(p2, 4); // no such seat
    Mod_Sound::PlaySeatSound(dir.path() + "/none.wav", 1);
    EXPECT_TRUE(SoundDevice::SeatFile(1).isEmpty());
    EXPECT_EQ(SoundDevice::SeatFile(2), p2);
    EXPECT_EQ(SoundOn, -1);
}

TEST_F(Sound, SoundPathsAndTheDiscardVoice) {
    const QByteArray before = qgetenv("TESMOR_HOME");
    qputenv("TESMOR_HOME", dir.path().toUtf8());
    Mod_Resource::InitSoundPath();
    qputenv("TESMOR_HOME", before);
    EXPECT_EQ(WavFile[2], dir.path() + "/../common/music/dapai.wav");
    EXPECT_EQ(WavFile[6], dir.path() + "/../common/music/tishi.wav");
    EXPECT_TRUE(WavFile[7].isEmpty());
    EXPECT_EQ(CommonPath, dir.path() + "/../common/zomt/");

    // A discard speaks the tile in the discarder's voice: 中 by relative seat 2.
    TableWindow w(1.0f);
    SoundDevice::InstallFake(true);
    Mod_Sound::InitDirectSound(nullptr);
    SoundOn = -1;
    CommonPath = dir.path() + "/";
    const QString voice = File("v00100215.wav");
    Detail[2].voice1 = "00";
    Detail[2].voice2 = "10";
    Detail[2].sex = 0;
    Detail[2].voiceSex = 2;
    SeatPlayers(1);
    custom[2].mj[4] = MJSlot{1, 0x21, 7};
    custom[2].sum = 1;
    Operate::DaPai(custom[2].seat, 0x15, 0);
    EXPECT_EQ(SoundDevice::EffectFile(), voice);
    Detail[2] = DetailRec();
    SoundOn = 0;
}

TEST(SoundRealDevice, StartsOrSwitchesOffWithoutFailing) {
    QTemporaryDir dir;
    const QString wav = dir.path() + "/dapai.wav";
    WriteWav(wav);
    SoundDevice::Reset();
    SoundOn = -1;
    Mod_Sound::InitDirectSound(nullptr);
    EXPECT_FALSE(SoundDevice::DeviceLookedFor()) << "nothing is opened before the first sound";
    Mod_Sound::PlaySound("/nonexistent/dapai.wav", 0, 0);
    EXPECT_FALSE(SoundDevice::DeviceLookedFor()) << "a file that cannot play opens nothing";
    Mod_Sound::PlaySound(wav, 0, 0);
    // Without an audio device sound is simply off; with one it stays on. Either way playing goes on.
    EXPECT_TRUE(SoundDevice::DeviceLookedFor());
    EXPECT_EQ(SoundOn == 0, !SoundDevice::IsOpen());
    EXPECT_EQ(SoundDevice::HasEffect(), SoundDevice::IsOpen());
    Mod_Sound::SetVolume(3000);
    Mod_Sound::StopSound();
    SoundDevice::Reset();
    SoundOn = -1;
}
