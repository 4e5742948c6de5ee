// The sound and video settings window: five switches (music, system sounds, function sounds, dialect,
// video), 确定 keeps what was switched, 取消 undoes rows 0 to 3. Only the video choice is stored.
#include "chat/ChatState.h"
#include "chat/Popup.h"
#include "chat/SideWindows.h"
#include "dispatch/Arrival.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/classIniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ResImage.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"
#include "video/VCapShow.h"

#include <QDir>
#include <QPointer>

namespace {

// Becomes null by itself when the window is deleted, by whomever, so exists() then turns false and
// the next instance() builds a fresh window.
QPointer<VosSet> g_vosset;

constexpr int kOn = 134;  // 关闭: shown while the option is on
constexpr int kOff = 135; // 开启: shown while it is off
constexpr int kDialect = 137;

bool picture(ResImage* c, int id) {
    return Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), c) != 0;
}

// Passes the current flag on, so call it after SoundOn has been changed; it does nothing unless
// the state is above 0 and the object exists.
void tellPlugInSound() {
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->rec_state(1, SoundOn != 0);
}

// Writes the code to every record, which is why the dialect switch can read Detail[0] alone to
// learn the current choice.
void setDialect(const QString& code) {
    for (DetailRec& d : Detail)
        d.voice1 = code;
}

// The video setting file of the program folder, found whatever the case of its name; empty when missing.
QString existingVideoIni() {
    const QDir dir(ProgramFolder::File(QString()));
    // Returns the name as spelled on disk: on a case-sensitive file system the write then reaches
    // that file instead of making a second one beside it.
    for (const QString& n : dir.entryList(QDir::Files))
        if (n.compare(QLatin1String("vidiosetting.ini"), Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return {};
}

void writeVideo(const QString& path, bool on) {
    classIniFile ini;
    ini.INIFileName_Let(path);
    ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"),
                    on ? QStringLiteral("1") : QStringLiteral("0"));
    // Points the main window's ini object at the file just written, so both use the same path,
    // also when the file was only now created.
    if (MainForm::exists() && MainForm::instance().VideoIni)
        MainForm::instance().VideoIni->INIFileName_Let(path);
}

// Everything the video switch does to the video component and the table's video panels is the video
// code's (src/video/MainForm_Video.cpp).
namespace VideoSeams {

void SwitchOff() {
    MainForm::instance().VideoSwitchOff();
}

void SwitchOn() {
    MainForm::instance().VideoSwitchOn();
}

} // namespace VideoSeams

} // namespace

VosSet& VosSet::instance() {
    if (!g_vosset) {
        g_vosset = new VosSet();
        g_vosset->Form_Load();
    }
    return *g_vosset;
}
bool VosSet::exists() {
    return !g_vosset.isNull();
}
void VosSet::destroyInstance() {
    delete g_vosset;
}

VosSet::VosSet() {
    Popup::Make(this);
    setObjectName(QStringLiteral("VosSet"));
    setWindowTitle(QStringLiteral("设置"));
    resize(220, 363);
    auto* bg = new ResImage(this);
    Image_Resource::LoadResPicture(2032, QStringLiteral("GIF"), bg);
    bg->setGeometry(0, 0, 220, 365);
    Popup::ShapeBy(this, bg);
    // The tops are listed because the rows are not evenly spaced: the steps are 56, 56, 56 and 48.
    const int tops[5] = {40, 96, 152, 208, 256};
    for (int i = 0; i < 5; ++i) {
        Image1[i] = new ResImage(this);
        Image1[i]->setGeometry(16, tops[i], 91, 35);
        Image_Resource::LoadResPicture(2060 + i, QStringLiteral("GIF"), Image1[i]);
    }
    for (int i = 0; i < 2; ++i)
        Command1[i] = new ResImage(this);
    hide();
}

void VosSet::Form_Load() {
    picture(Command1[0], 130);
    picture(Command1[1], 132);
    Command1[0]->setGeometry(28, 320, 65, 30);
    // With a width of 65 the shift is 91, so the second button starts at x = 119, 26 past the
    // right edge of the first.
    Command1[1]->setGeometry(Command1[0]->x() + static_cast<int>(Command1[0]->width() * 1.4),
                             Command1[0]->y(), 65, 30);
    for (int i = 0; i < 5; ++i) {
        OptChanged[i] = 0;
        Command2[i] = new ResImage(this);
        Command2[i]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        // Hangs on the row picture the constructor placed: row 0 gives x = 16 + 91 + 20 = 127 and
        // y = 43.
        Command2[i]->setGeometry(Image1[i]->x() + Image1[i]->width() + 20, Image1[i]->y() + 3, 65, 30);
        Command2[i]->setCursor(Qt::PointingHandCursor);
        Command2[i]->show();
        QObject::connect(Command2[i], &ResImage::mouseReleased, this, [this, i](int b, int, int) {
            if (b == 1) Command2_Click(i);
        });
    }
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setCursor(Qt::PointingHandCursor);
        QObject::connect(Command1[i], &ResImage::mouseReleased, this, [this, i](int b, int, int) {
            if (b == 1) Command1_Click(i);
        });
    }
    Refresh();
}

void VosSet::Refresh() {
    // Each switch shows the action a click on it performs, from its own flag.
    const int16_t flags[3] = {MusicOn, EffectOn, SoundOn};
    for (int i = 0; i < 3; ++i)
        picture(Command2[i], flags[i] ? kOn : kOff);
    picture(Command2[3], kDialect);
    picture(Command2[4], VideoOn ? kOn : kOff);
}

// Applies the change at once and flips the row's OptChanged mark, so for rows 0 to 3 the mark
// tells whether the number of clicks since the last close is odd. Two clicks on music leave 0, and
// cancel then has nothing to undo.
void VosSet::Command2_Click(int Index) {
    if (Index < 0 || Index > 4) return;
    OptChanged[Index] = OptChanged[Index] ? 0 : -1;
    switch (Index) {
    case 0:
        if (MusicOn) {
            MusicOn = 0;
            Mod_Sound::StopMusic();
        } else {
            MusicOn = -1;
            Mod_Sound::PlayMusic(WavFile[1]);
        }
        picture(Command2[0], MusicOn ? kOn : kOff);
        break;
    case 1:
        EffectOn = EffectOn ? 0 : -1;
        picture(Command2[1], EffectOn ? kOn : kOff);
        break;
    case 2:
        SoundOn = SoundOn ? 0 : -1;
        picture(Command2[2], SoundOn ? kOn : kOff);
        tellPlugInSound();
        break;
    case 3:
        setDialect(Detail[0].voice1 == QLatin1String("00") ? QStringLiteral("27") : QStringLiteral("00"));
        picture(Command2[3], kDialect);
        break;
    case 4:
        VideoSwitch();
        break;
    default:
        break;
    }
}

void VosSet::VideoSwitch() {
    const QString path = existingVideoIni();
    // With no file yet, the click only creates one holding 1; VideoOn, the picture and the video
    // component stay as they were.
    if (path.isEmpty()) {
        writeVideo(ProgramFolder::File(QStringLiteral("vidiosetting.ini")), true);
        return;
    }
    if (VideoOn) {
        writeVideo(path, false);
        // Cleared before the call here and set after it in the other branch, so both video calls
        // start with VideoOn at 0.
        VideoOn = 0;
        VideoSeams::SwitchOff();
        picture(Command2[4], kOff);
    } else {
        writeVideo(path, true);
        VideoSeams::SwitchOn();
        VideoOn = -1;
        picture(Command2[4], kOn);
    }
}

// Index 1 undoes, any other index keeps the changes. Undoing flips each marked flag once more:
// music that was on and clicked once is off with mark -1, and cancel turns it on and starts it
// again.
void VosSet::Command1_Click(int Index) {
    hide();
    if (Index == 1) {
        if (OptChanged[0]) {
            MusicOn = MusicOn ? 0 : -1;
            if (MusicOn)
                Mod_Sound::PlayMusic(WavFile[1]);
            else
                Mod_Sound::StopMusic();
            picture(Command2[0], MusicOn ? kOn : kOff);
        }
        if (OptChanged[1]) {
            EffectOn = EffectOn ? 0 : -1;
            picture(Command2[1], EffectOn ? kOn : kOff);
        }
        if (OptChanged[2]) {
            SoundOn = SoundOn ? 0 : -1;
            picture(Command2[2], SoundOn ? kOn : kOff);
            tellPlugInSound();
        }
        if (OptChanged[3]) {
            if (Detail[0].voice1 == QLatin1String("00")) {
                setDialect(QStringLiteral("27"));
                picture(Command2[3], kDialect);
                // Going back to "27" also resets voice2 from VoicePack for the seats whose sex is
                // 1; the way to "00" leaves voice2 alone.
                for (int i = 0; i < 4; ++i)
                    if (Detail[i].sex == 1) Detail[i].voice2 = VoicePack[i];
            } else {
                setDialect(QStringLiteral("00"));
                picture(Command2[3], kDialect);
            }
        }
    }
    // Runs for both buttons. Form_Load clears the marks only once, so without this a later cancel
    // would undo changes that had already been kept or undone.
    for (int i = 0; i < 4; ++i)
        OptChanged[i] = 0;
}
