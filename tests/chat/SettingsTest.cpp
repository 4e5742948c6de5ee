// The settings window: each row's switch and picture, 取消 undoing rows 0 to 3, the music's own channel,
// and the video row with its file and the video component's seams.
#include "ChatFixture.h"
#include "dispatch/Arrival.h"
#include "link/classIniFile.h"
#include "platform/ResImage.h"
#include "platform/SoundDevice.h"
#include "rewards/Mod_Prop.h"
#include "support/FakePropDll.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "video/VCapShow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void writeWav(const QString& path) {
    QByteArray d("RIFF");
    d.append(QByteArray(4, '\0'));
    d.append("WAVEfmt ");
    d.append(QByteArray(40, '\0'));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(d);
}

// Only counts log-ins and log-outs and reports no users. It never touches RelayLoggedIn, so a test
// that needs a logged-in relay sets that flag itself.
struct FakeRelay : P2PSocket {
    int logins = 0, logouts = 0;
    QString UserID(int16_t) override { return {}; }
    int16_t UserState(int16_t) override { return 0; }
    int16_t UserCount() override { return 0; }
    void Login(const QString&) override { ++logins; }
    void Logout() override { ++logouts; }
    void RequestUser(int16_t, const QString&) override {}
    void DropUser(int16_t) override {}
};

class SettingsTest : public ChatFixture {
  public:
    void SetUp() override {
        ChatFixture::SetUp();
        // The folder has to exist before the files are written, since opening a QFile does not
        // create directories, and InitSoundPath() has to run before WavFile is used as a path.
        QDir(folder).mkpath(QStringLiteral("../common/music"));
        Mod_Resource::InitSoundPath();
        writeWav(WavFile[1]);
        writeWav(WavFile[2]);
        // The fake goes in before Open(), so that opening finds it and not a real device.
        SoundDevice::InstallFake(true);
        SoundDevice::Open();
        MusicOn = SoundOn = EffectOn = -1;
        plugin.states.clear();
        PropDllObj = &plugin;
        Prop_GameDllState = 1;
        for (int i = 0; i < 4; ++i) {
            Detail[i].voice1 = QStringLiteral("00");
            Detail[i].voice2 = QStringLiteral("10");
            // Seats 1 and 3 get sex 1, and the voice packs are 20, 30, 40 and 50. None equals the
            // starting voice2 of 10, so a restored pack can be told from an untouched one.
            Detail[i].sex = i % 2;
            VoicePack[i] = QStringLiteral("%1").arg(20 + 10 * i);
        }
    }
    // Clears the globals that point at this fixture's plug-in or at a test's local relay, so that
    // the next test does not inherit them.
    void TearDown() override {
        PropDllObj = nullptr;
        Prop_GameDllState = 0;
        P2PSocket1 = nullptr;
        SoundDevice::UninstallFake();
    }
    VosSet& set() { return VosSet::instance(); }
    int picture(int row) { return set().Command2[row]->resId(); }
    // Opens the ini file anew on each call, so the answer is what the disk holds and not what the
    // window remembers.
    QString videoValue() {
        classIniFile ini;
        ini.INIFileName_Let(folder + QStringLiteral("/vidiosetting.ini"));
        return ini.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"));
    }
    FakePropDll plugin;
};

TEST_F(SettingsTest, SwitchesAndTheirPictures) {
    int16_t settings = 3;
    form().AnNiu_Click(settings);
    ASSERT_TRUE(set().isVisible());
    EXPECT_EQ(set().Command1[1]->x(), 119);
    EXPECT_EQ(set().Command2[4]->y(), 259);
    // 134 is on and 135 is off. Row 3 has a picture of its own, 137, while the voices are at 00.
    EXPECT_EQ((std::vector<int>{picture(0), picture(1), picture(2), picture(3), picture(4)}),
              (std::vector<int>{134, 134, 134, 137, 135}));
    set().Command2_Click(1);
    EXPECT_EQ(EffectOn, 0);
    EXPECT_EQ(picture(1), 135);
    set().Command2_Click(2);
    EXPECT_EQ(SoundOn, 0);
    EXPECT_EQ(picture(2), 135);
    // Rows 1 and 2 have both been clicked by now, yet there is a single entry: only the sound row
    // reports to the plug-in.
    EXPECT_EQ(plugin.states, (std::vector<std::pair<int, bool>>{{1, false}}));
    set().Command2_Click(3);
    for (const DetailRec& d : Detail)
        EXPECT_EQ(d.voice1, QStringLiteral("27"));
    Detail[0].voice1 = QStringLiteral("99");
    set().Command2_Click(3);
    for (const DetailRec& d : Detail)
        EXPECT_EQ(d.voice1, QStringLiteral("00")) << "anything but 00 gives 00";

    // A flag changed elsewhere shows when the window opens again.
    SoundOn = -1;
    set().Command1_Click(0);
    form().AnNiu_Click(settings);
    EXPECT_EQ(picture(2), 134);
}

TEST_F(SettingsTest, MusicSwitchStopsAndStartsTheBackgroundSound) {
    // The music has to be playing first, or the check that switching it off stops the channel
    // would pass without proving anything.
    Mod_Sound::PlayMusic(WavFile[1]);
    set().Command2_Click(0);
    EXPECT_EQ(MusicOn, 0);
    EXPECT_FALSE(SoundDevice::EffectPlaying()) << "music off stops the effect channel";
    EXPECT_EQ(picture(0), 135);
    set().Command1_Click(1);
    EXPECT_EQ(MusicOn, -1);
    EXPECT_TRUE(SoundDevice::EffectPlaying() && SoundDevice::EffectLooping())
        << "取消 starts the music again";
    EXPECT_EQ(SoundDevice::EffectFile(), WavFile[1]);
    EXPECT_EQ(SoundDevice::EffectVolume(), 0) << "at full volume";
    EXPECT_EQ(picture(0), 134);
    EXPECT_TRUE(set().isHidden());
}

TEST_F(SettingsTest, CancelUndoesRowsZeroToThree) {
    // The click counts are one, two and three for a row, so 取消 must return to the state before the
    // first click. Merely flipping each touched row once would leave row 1 off in the second case.
    struct Case {
        std::vector<int> clicks;
        int16_t music, effect, sound;
        QString voice1;
    } cases[] = {
        {{0, 1, 2, 3}, -1, -1, -1, QStringLiteral("00")},
        {{1, 1}, -1, -1, -1, QStringLiteral("00")},
        {{3, 3, 3}, -1, -1, -1, QStringLiteral("00")},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i : c.clicks)
            set().Command2_Click(i);
        plugin.states.clear();
        set().Command1_Click(1);
        EXPECT_EQ(MusicOn, c.music);
        EXPECT_EQ(EffectOn, c.effect);
        EXPECT_EQ(SoundOn, c.sound);
        EXPECT_EQ(Detail[0].voice1, c.voice1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(OptChanged[i], 0);
    }
    // The plug-in hears of the restored sound state.
    SetUp();
    set().Command2_Click(2);
    // Switching the sound off has already reported a state, so the record is emptied to leave only
    // what 取消 sends.
    plugin.states.clear();
    set().Command1_Click(1);
    EXPECT_EQ(plugin.states, (std::vector<std::pair<int, bool>>{{1, true}}));
    // Undoing a dialect switch back to "27" restores the voice packs of seats with sex 1.
    SetUp();
    for (DetailRec& d : Detail)
        d.voice1 = QStringLiteral("27");
    set().Command2_Click(3);
    set().Command1_Click(1);
    EXPECT_EQ(Detail[0].voice1, QStringLiteral("27"));
    EXPECT_EQ(Detail[0].voice2, QStringLiteral("10"));
    // Seat 1 has sex 1 and so ends with its pack, 30, while seat 0 with sex 0 keeps its voice2 of
    // 10.
    EXPECT_EQ(Detail[1].voice2, VoicePack[1]);
    // 确定 keeps what was switched.
    SetUp();
    set().Command2_Click(1);
    set().Command1_Click(0);
    set().Command1_Click(1);
    // After 确定 there is nothing left to undo, so a later 取消 must not bring the effects back on.
    EXPECT_EQ(EffectOn, 0);
}

TEST_F(SettingsTest, VideoSwitchWritesItsFileAndCanSwitchOffAgain) {
    FakeRelay relay;
    P2PSocket1 = &relay;
    // No file: the first click only creates it.
    set().Command2_Click(4);
    EXPECT_EQ(videoValue(), QStringLiteral("1"));
    EXPECT_EQ(VideoOn, 0);
    EXPECT_EQ(relay.logins, 0);

    set().Command2_Click(4);
    // The file now holds 1 while the video is still off, and it is this second click that starts
    // it and logs in to the relay.
    EXPECT_EQ(VideoOn, -1);
    EXPECT_EQ(VideoStarted, -1);
    EXPECT_EQ(relay.logins, 1);
    EXPECT_EQ(picture(4), 134);
    // Set by hand because the fake relay's Login only counts; the next click then has a log-in to
    // end.
    RelayLoggedIn = -1;
    set().Command2_Click(4);
    EXPECT_EQ(videoValue(), QStringLiteral("0"));
    EXPECT_EQ(VideoOn, 0);
    EXPECT_EQ(VideoStarted, 0);
    EXPECT_EQ(RelayLoggedIn, 0) << "cleared on log-out";
    EXPECT_EQ(relay.logouts, 1);
    EXPECT_EQ(picture(4), 135);
    set().Command1_Click(1);
    EXPECT_EQ(VideoOn, 0) << "取消 leaves the video row";

    // On again with the name empty: no relay log-in; a file of another case is found.
    custom[0].name.clear();
    QFile::rename(folder + QStringLiteral("/vidiosetting.ini"), folder + QStringLiteral("/VidioSetting.INI"));
    set().Command2_Click(4);
    // Being on after one click shows that the renamed file was found: with no file, the first
    // click would only have created one and left the video off.
    EXPECT_EQ(VideoOn, -1);
    EXPECT_EQ(relay.logins, 1);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/vidiosetting.ini")));
}

// A link at "vidiosetting.ini", dangling or to a file outside, is replaced by the setting; what it points
// at stays as it was.
TEST_F(SettingsTest, VideoFileLinkIsReplacedNotFollowed) {
    QTemporaryDir outside;
    const QString kept = outside.filePath("kept.ini");
    const QString ini = folder + QStringLiteral("/vidiosetting.ini");
    for (const QString& to : {kept, outside.filePath("missing")}) {
        {
            // Written again for both targets, and closed at the end of the block so that the bytes
            // are on disk before the click.
            QFile f(kept);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[vidiosetting]\r\nvidiovalue=0\r\n");
        }
        // QFile::link does not overwrite an existing name, and the first pass leaves a regular
        // file here.
        QFile::remove(ini);
        ASSERT_TRUE(QFile::link(to, ini));
        VideoOn = 0;
        set().Command2_Click(4);
        EXPECT_FALSE(QFileInfo(ini).isSymLink()) << to.toStdString();
        EXPECT_EQ(videoValue(), QStringLiteral("1")) << to.toStdString();
        // Writing through the dangling link would have created this file, and writing through the
        // other would have changed the 0 in kept.ini to 1.
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("missing")));
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[vidiosetting]\r\nvidiovalue=0\r\n"));
    }
}

} // namespace
