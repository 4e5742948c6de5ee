// Start-up, command line, window state, keys and shutdown of the table window.
#include "chat/Information.h"
#include "chat/Mod_SpeakBox.h"
#include "chat/Popup.h"
#include "chat/SideWindows.h"
#include "dispatch/UserDetail.h"
#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "link/SmallRoutines.h"
#include "link/TextNumber.h"
#include "link/classIniFile.h"
#include "link/frmReconnect.h"
#include "match/Mod_Match.h"
#include "platform/Gbk.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/Mod_Music.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/Toolbar.h"
#include "video/VCapShow.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStringEncoder>
#include <cmath>
#include <cstdint>

// Starts the table window and ends it. Form_Load builds the controls, fits them to the screen,
// reads the command line into shared link state, builds the login frame from that state and opens
// the connection. This order matters: ReadCmdLine picks a font size from the scale that FitWindow
// fixed, and BuildLoginFrame needs the name and ticket that ReadCmdLine stored. A field that does
// not fit throws StartupError, which Form_Load turns into a message, a restored hall and exit code
// 1. Later, Form_KeyDown and Form_Resize work as a pair through BossKey and BossTurnTime, and
// Form_Unload tears everything down.
int16_t ChatHasFocus = 0;

namespace {

const QString kWarn = QStringLiteral("警告");
// Shown for an empty command line and for one with a field that does not fit: neither comes from the hall.
const QString kFromHall = QStringLiteral("本游戏需从游戏大厅中启动！");
// Base size for shortening a long room title at full scale, where a size of 0 otherwise means that
// the label keeps its own font.
constexpr int kLocationDesignFont = 12;
constexpr int kNameBytes = 16;    // bytes 16 to 31 of the login frame
constexpr int kTicketBytes = 228; // bytes 32 to 259; 260 and 261 carry the echo token

// A command-line number rounded half to even into a 16-bit integer.
int16_t int16Field(const QString& f) {
    const auto v = TextToNumber(f);
    if (!v) throw StartupError{kFromHall};
    const double r = std::nearbyint(*v);
    // The range is tested after rounding and before the cast, because converting an out-of-range
    // double to an integer is undefined. 32767.4 rounds to 32767 and passes; 32767.5 rounds to
    // 32768 and is refused.
    if (r < -32768 || r > 32767) throw StartupError{kFromHall};
    return static_cast<int16_t>(r);
}

// A TCP port: every value of the unsigned 16-bit field.
int32_t portField(const QString& f) {
    const auto v = TextToNumber(f);
    if (!v) throw StartupError{kFromHall};
    const double r = std::nearbyint(*v);
    if (r < 0 || r > 65535) throw StartupError{kFromHall};
    return static_cast<int32_t>(r);
}

// Length of a proxy credential in the code page 936 bytes it is sent as.
uint8_t lengthByte(const QString& f) {
    // Counts encoded bytes, not characters: two Chinese characters give a length of 4. An empty
    // credential gives 0.
    const QByteArray bytes = Gbk::Encode(f);
    const qsizetype n = bytes.size();
    // SOCKS5 sends each credential behind a one-byte length, so 255 is the most that can be
    // announced.
    if (n > 255) throw StartupError{kFromHall};
    return static_cast<uint8_t>(n);
}

// Guards the narrowing casts in BuildLoginFrame: below 0x80 one character is exactly one byte. An
// empty string passes.
bool fitsOneByte(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

} // namespace

// Width and height are decided separately, so a window may have side borders but no title strip.
// On 1366 x 768 the window is 1040 x 768 and the picture is 1024 x 768 at (8, 0).
void MainForm::FitWindow(int W, int H) {
    int winW, winH, picL, picT, picW, picH;
    if (H > 768) {
        // Sizes are in twips, 15 to a pixel: 796 high, less 28 for title strip and bottom border,
        // leaves the 768 of the picture.
        winH = 11940 / 15;
        resize(width(), winH);
        InitSkin();
        picH = winH - 420 / 15;
        picT = 300 / 15;
    } else {
        winH = H;
        picH = winH;
        picT = 0;
    }
    if (W > 1024) {
        winW = 15600 / 15;
        resize(winW, height());
        // InitSkin places the buttons from width(), so the resize must come first. When the height
        // branch has already laid out the frame, this call repeats it for the 1040 pixel width.
        InitSkin();
        picW = winW - 240 / 15;
        picL = 120 / 15;
    } else {
        winW = W;
        picW = winW;
        picL = 0;
    }
    setGeometry(0, 0, winW, winH);
    Pic1->setGeometry(picL, picT, picW, picH);
    // Must follow InitSkin, which shows the icon itself; with the picture at the top edge this
    // hides it again.
    ShowTitleStrip(picT > 0);
    if (H >= 768 && W >= 1024) {
        ScaleX = ScaleY = 1.0f;
    } else {
        // Both factors shrink even if only one side is too small, which keeps the proportions:
        // 1280 x 720 also gets 0.78125 twice.
        ScaleY = 600.0f / 768.0f;
        ScaleX = 800.0f / 1024.0f;
        // The small table background is the table layout's; the banker marker, its wind and the ticker move
        // or shrink here.
        Pic1->lower();
        if (Host) Host->move(6, 215);
        // Takes its height from Host, so Host has to be moved first.
        if (Zhuang && Host) Zhuang->move(46, Host->y());
        for (int i = 0; i <= 1; ++i) {
            if (!Sysmsg.Has(i)) continue;
            QFont font = Sysmsg[i]->font();
            font.setPointSize(8);
            Sysmsg[i]->setFont(font);
        }
    }
}

void MainForm::ReadCmdLine(const QString& raw) {
    QString line = TrimSpaces(raw);
    if (line.isEmpty()) {
        MsgBox::Show(kFromHall, kWarn);
        Process::End(0);
    }
    // A line that ends in "$" is a player's; text after the last "$" means watching, and field 5
    // reads that text as a user number.
    WatchMode = line.endsWith(QLatin1Char('$')) ? 0 : -1;
    for (int k = 1; k <= 16; ++k) {
        const qsizetype at = line.indexOf(QLatin1Char('$'));
        // Once no "$" is left the remaining passes do nothing, so a shorter line is accepted and
        // the later fields keep the values they had before.
        if (at < 0) continue;
        const QString f = line.left(at);
        line = line.mid(at + 1);
        switch (k) {
        case 1:
            custom[0].name = f;
            CmdLineUser = f;
            break;
        case 2:
            UserTicket = f;
            break;
        case 3:
            GameServer.host = f;
            break;
        case 4:
            GameServer.port = portField(f);
            break;
        case 5: {
            // 0 leaves the font alone. A title of 11 characters gets 12 - 2 = 10 points at full
            // scale and 10 - 2 = 8 on a small screen; a short title on a small screen gets 10.
            int size = ScaleX < 1.0f ? 10 : 0;
            if (f.size() > 10) size = (size ? size : kLocationDesignFont) - 2;
            LocationFontSize = size;
            RoomTitle = f;
            if (Location) {
                if (size) {
                    QFont font = Location->font();
                    font.setPointSize(size);
                    Location->setFont(font);
                }
                Location->setText(f);
            }
            if (WatchMode) {
                // The whole remainder after field 5 must be a number here: in "a$b$c$80$Room$1234"
                // it is "1234".
                const auto no = TextToNumber(line);
                if (!no) throw StartupError{kFromHall};
                Detail[0].userNo = *no;
            }
            break;
        }
        case 6:
            ProxyType = int16Field(f);
            // Only a direct link and SOCKS5 connect: any other type would wait for ever.
            if (ProxyType != 0 && ProxyType != 5) throw StartupError{kFromHall};
            break;
        case 7:
            ProxyHost.host = f;
            break;
        case 8:
            ProxyHost.port = portField(f);
            break;
        case 9:
            ProxyAuth.userLen = lengthByte(f);
            ProxyAuth.user = f;
            break;
        case 10:
            ProxyAuth.passwordLen = lengthByte(f);
            ProxyAuth.password = f;
            break;
        case 11:
            // No range check here, unlike the int16Field fields: whatever Val does not read as 1
            // counts as off.
            CustomLobby = Val(f) == 1.0 ? -1 : 0;
            break;
        case 12:
            HallTitle = f;
            break;
        case 13:
            CustomCaption = f;
            break;
        case 14:
            Prop_swicth = int16Field(f);
            break;
        case 15:
            PropArg15 = int16Field(f);
            break;
        case 16: {
            // The match whose table this is; halls that write no such field, or anything but a whole
            // 32-bit number, leave an ordinary table.
            const auto id = TextToNumber(f);
            // Testing id first keeps an unreadable field from being dereferenced. 12.5 fails the
            // whole-number test and 3000000000 the range test, so both give 0 instead of ending
            // the start-up.
            G_MatchID = id && *id == std::trunc(*id) && *id >= INT32_MIN && *id <= INT32_MAX
                            ? static_cast<int32_t>(*id)
                            : 0;
            break;
        }
        }
    }
}

void MainForm::BuildLoginFrame() {
    const QString& name = custom[0].name;
    // A name that ran into the ticket's bytes, or a character without a one-byte code, would reach the
    // server corrupted: refuse it here instead.
    if (name.size() > kNameBytes || UserTicket.size() > kTicketBytes || !fitsOneByte(name) ||
        !fitsOneByte(UserTicket))
        throw StartupError{QStringLiteral("帐号或登录凭证不正确，无法登录游戏服务器！")};
    // Zeroing first pads short values: a name of 5 characters fills bytes 16 to 20 and leaves 21
    // to 31 at zero.
    LoginFrame.fill(0);
    LoginFrame[2] = 0;
    LoginFrame[3] = 18;
    LoginFrame[14] = 1;
    for (int i = 0; i < name.size(); ++i)
        LoginFrame[static_cast<size_t>(16 + i)] = static_cast<uint8_t>(name[i].unicode());
    for (int i = 0; i < UserTicket.size(); ++i)
        LoginFrame[static_cast<size_t>(32 + i)] = static_cast<uint8_t>(UserTicket[i].unicode());
}

void MainForm::ConnectDirect() {
    Winsock1.RemoteHost = GameServer.host;
    Winsock1.RemotePort = GameServer.port;
    if (Winsock1.State() != Winsock::sckClosed) Winsock1.Close();
    // A new connection starts a new byte stream, so the beginning of a frame from the old one must
    // not be joined to it.
    DropPartialRecvFrame();
    Winsock1.Connect();
}

void MainForm::Form_Load() {
    try {
        ResetNetBuffers();
        if (!SingleInstance::Acquire(ProgramFolder::Path())) {
            MsgBox::Show(QStringLiteral("Tesmor麻将游戏已经运行！"), kWarn);
            Process::End(0);
        }
        FirstReadyPending = -1;
        RobotMode = 0;
        TurnTime = 8;
        HandResultPending = 0;

        // Comes before FitWindow, which moves the banker marker and changes the ticker font only
        // if those controls exist.
        NewGame::CreateDeskControls();
        if (WebBrowser1) WebBrowser1->hide();

        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen the fallback gives full scale and a window with no borders.
        const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        FitWindow(sg.width(), sg.height());

        Image_Resource::LoadResPicture(450, QStringLiteral("GIF"), Bank);
        if (Bank) Bank->show();

        AdFailed = 0;
        SendPending = DataArrived = NeedLogin = BlinkOn = LinkUp = CountdownOn = HandEndOn = false;
        WatchdogTicks = 0;
        BubbleOn = 0;
        ChatMaySend = -1;
        LoginSent = 0;
        // In these integer flags -1 means on and 0 means off.
        MusicOn = SoundOn = EffectOn = -1;

        Mod_Resource::InitSoundPath();
        if (SoundOn) {
            Mod_Sound::InitDirectSound(this);
            Mod_Sound::StopSound();
            Mod_Sound::PlayMusicAfterStart(WavFile[1]);
        }

        g_bCanRecon = 0;
        ShuffleStep = ShuffleAllowed = ShuffleShown = 0;
        ShuffleCaption[0] = QStringLiteral("正在随机换座中..");
        ShuffleCaption[1] = QStringLiteral("正在随机换座中...");
        ShuffleCaption[2] = QStringLiteral("正在随机换座中....");
        ShuffleCaption[3] = QStringLiteral("正在随机换座中.....");
        HandStarted = 0;
        RecvBusy = 0;

        InDeskInit = -1;
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        InDeskInit = 0;
        JuNum = 0;
        BlinkImg = -1;
        BlinkPrevImg = -1;
        // Default for a command line with fewer than 11 fields, so it has to be set before
        // ReadCmdLine.
        CustomLobby = 0;

        Mod_Match::initMatchData();
        Mod_prize_chip::InitPrizeUI();
        G_MatchType = 0;

        ReadCmdLine(CommandLine);
        Toolbar::LockReadyWhileWatching();

        // Needs the match number from field 16, so it can only follow ReadCmdLine.
        G_MatchType = Mod_Match::GetMatchType(G_MatchID);
        Mod_Match::ShowMainFormByMatchType();

        const QString videoPath = ProgramFolder::File(QStringLiteral("vidiosetting.ini"));
        VideoIni->INIFileName_Let(videoPath);
        // The default is written only when the file is missing, so an existing setting is kept.
        if (!Is_File_Exist(videoPath, QStringLiteral("vidiosetting.ini")))
            VideoIni->WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"),
                                  QStringLiteral("1"));
        VideoOn = 0;
        VideoStarted = 0;
        VCapShow::Create(*this);

        if (Sysmsg.Has(0)) {
            Sysmsg[0]->clear();
            Sysmsg[0]->addItem(QStringLiteral("正在连接服务器..."));
        }

        TimerBong.setEnabled(false);
        ProxyDone = -1;

        // The frame is complete before either connection starts, and a name or ticket that does
        // not fit stops the start-up before the server is contacted.
        BuildLoginFrame();

        if (ProxyType == 0) {
            ConnectDirect();
            TimerBong.setEnabled(true);
            NeedLogin = true;
            LoginTicks = 0;
        } else if (ProxyType == 5) {
            // Over a proxy the SOCKS5 handshake has to come before the login, so no login is
            // requested yet and the main tick is not started here.
            NeedLogin = false;
            Mod_Proxy::ProxyConnect(Winsock1);
        }

        RestoreHall();
        show();

        if (CustomLobby) {
            setWindowTitle(CustomCaption);
            TurnTime = 1;
            RobotMode = -1;
        } else {
            // Replaces the title from field 12, which therefore lasts only in a custom lobby.
            HallTitle = Settings::HallCaption();
        }

        NewGame::InitDeskPanels();
        // The mouse reaches the tiles, claim buttons and choice pictures once they all exist.
        ConnectTableInput();
        ConnectChatInput();
        Mod_Jadetask::InitJadeTask();

        custom[0].seat = 0;
        Reconnected = 0;
        StayChosen = 0;
        if (WatchMode) JuNum = 0;

        HookWindowProc();

        QFile::remove(ProgramFolder::File(QStringLiteral("info.qv")));
    } catch (const Process::Ended&) {
        // An end requested during the load, such as code 0 for a second running copy, passes
        // through unchanged instead of reaching the handlers below, which end with code 1.
        throw;
    } catch (const StartupError& e) {
        if (!e.message.isEmpty()) MsgBox::Show(e.message, kWarn);
        RestoreHall();
        Process::End(1);
    } catch (const std::exception&) {
        RestoreHall();
        Process::End(1);
    }
}

void MainForm::StartupLinkLost() {
    MsgBox::Show(QStringLiteral("无法连接游戏服务器，请稍后重新进入游戏！"), kWarn);
    RestoreHall();
    Process::End(1);
}

void MainForm::BossKeyHide() {
    // Only the first press saves the time. If 8 was saved and TurnTime changes while the table is
    // hidden, a second press still keeps 8.
    if (!BossKey) BossTurnTime = TurnTime;
    BossKey = -1;
}

void MainForm::Form_Resize() {
    Popup::HideIfLoaded(QStringLiteral("exchangeFrm"));
    Mod_SpeakBox::TableResized(windowState() & Qt::WindowMinimized);
    // Returning here leaves BossKey set while the window is minimised; the turn time comes back
    // only on the resize that restores it.
    if (windowState() & Qt::WindowMinimized) {
        VideoMinimized();
        return;
    }
    raise();
    activateWindow();
    if (BossKey) {
        // The turn time in force before the boss key comes back (1 s in robot mode, 8 s or the server's).
        TurnTime = BossTurnTime;
        BossKey = 0;
    }
    if (Chat && Chat->isEnabled() && !Chat->isHidden()) Chat->setFocus();
    MinimizeHall();
    TimeoutCount = 0;
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->FixBuffPos();
}

void MainForm::Form_KeyDown(int16_t& KeyCode, int16_t&) {
    // Key codes 112 to 117 are F1 to F6. F1 is passed on even while the chat has the focus, the
    // other five only when it has not.
    if ((KeyCode == 112 || ChatHasFocus == 0) && Prop_GameDllState > 0 && PropDllObj && KeyCode >= 112 &&
        KeyCode <= 117)
        PropDllObj->SetKeyDown(KeyCode);
    if (KeyCode == 112) {
        // Runs before showMinimized, so the turn time is saved before the window state changes.
        BossKeyHide();
        Information::destroyInstance();
        if (Talk::exists()) Talk::instance().hide();
        if (huifu::exists()) huifu::instance().hide();
        showMinimized();
        MinimizeHall();
    }
}

void MainForm::Form_Unload(int16_t&) {
    // Unhooked first, so that hall messages no longer arrive through the link window while the
    // parts below are taken down.
    UnhookWindowProc();
    if (MusicOn) Mod_Music::StopMusic();
    if (SoundOn) Mod_Sound::StopSound();
    if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(1);
    // Cleared after Prop_Exit, so the null checks in Form_Resize and Form_KeyDown skip the object
    // from here on.
    PropDllObj = nullptr;
    frmReconnect::Unload();
    VideoShutdown();
    hide();
    SingleInstance::Release();
    Process::End(0);
}
