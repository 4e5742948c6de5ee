/*
 * Turns the byte record of a finished hand (FenInfo) into four text columns, one for each seat,
 * and carries its amounts into the running totals, the player details and the table captions.
 * ShowScoreSheet does this once a hand, while HandResultPending is set, then saves the record,
 * offers the ready button and starts the countdown for a seated player. It only fills the sheet
 * and sets ScoreSheetWaiting. ShowSettlementSheet later consumes that flag to put the sheet up,
 * EndSettlementSheet takes it down, and OpenSheetForPlayer loads a saved hand in its place.
 */
#include "claims/OperateSettle.h"
#include "platform/Gbk.h"

#include "claims/CheckedCtl.h"
#include "claims/FanLines.h"
#include "claims/HandRecord.h"
#include "claims/Score.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/Toolbar.h"

#include <QLabel>
#include <QListWidget>
#include <QStringDecoder>
#include <cmath>

ScoreIcon ScoreIcons[4];
int16_t DiceDouble = 0;
QString WealthText;
double SeatTotal[4] = {};
// 0 when no sheet is due, -1 once one is filled and waits to be shown.
int16_t ScoreSheetWaiting = 0;

namespace {

// Entries are read as unsigned bytes, so a stored negative value comes back as 128 to 255. Entry
// 0, the base stake, is read directly where its full width is needed.
int fen(int seat, int entry) {
    return FenInfo[seat][entry] & 0xFF;
}

// s followed by blanks up to n characters; a longer s unchanged.
QString PadRight(const QString& s, int n) {
    return s.size() >= n ? s : s + QString(n - s.size(), QLatin1Char(' '));
}

// Columns 0 to 3 hold the detailed lines of the seats; State[i + 4] gets only the final line of
// seat i. The pointer may be null, so callers test it.
QListWidget* col(int i) {
    return Score::instance().State[i];
}

void add(int i, const QString& line) {
    if (QListWidget* l = col(i)) l->addItem(line);
}

int lineCount(int i) {
    QListWidget* l = col(i);
    return l ? l->count() : 0;
}

QString currency(int i) {
    return (FenInfo[i][1] & 0xFF) == 1 ? QStringLiteral("金币") : QStringLiteral("金条");
}

// Leading decimal number of a caption; 0 for text that is not a number.
double captionNumber(const QString& s) {
    // The number may carry a sign and a fraction and is rounded to a whole one: "3倍" gives 3, and
    // a lone "-" fails to convert and gives 0.
    const QString t = s.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    while (i < t.size() && (t[i].isDigit() || t[i] == QLatin1Char('.')))
        ++i;
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok && std::isfinite(v) ? std::nearbyint(v) : 0.0;
}

// Leading digits of a text; 0 when it starts with none.
int64_t leadingDigits(const QString& s) {
    const QString t = s.trimmed();
    int64_t v = 0;
    for (QChar c : t) {
        if (!c.isDigit()) break;
        // Stopping here keeps v far from overflow however long the digit run is; the caller
        // rejects a value this large as a colour.
        if (v > 100000000) return v; // beyond any colour already
        v = v * 10 + c.digitValue();
    }
    return v;
}

QString labelText(QLabel* l) {
    return l ? l->text() : QString();
}

void setCaption(QLabel* l, const QString& s) {
    if (l) l->setText(s);
}

// Title from the record: double-byte characters, code page 936, lead byte first.
QString decodeTitle(int i) {
    QByteArray bytes;
    // Eight byte pairs at most, entries 31 to 46; a zero lead byte ends a shorter title.
    for (int n = 0; n <= 14; n += 2) {
        const int lead = fen(i, 31 + n);
        if (lead == 0) break;
        bytes.append(static_cast<char>(lead));
        bytes.append(static_cast<char>(fen(i, 32 + n)));
    }
    QString t = Gbk::Decode(bytes);
    t.remove(QChar(0));
    return t;
}

// Eight bytes, lowest first, so the loop starts at the highest: 16 and 39 followed by zeros give
// 39 * 256 + 16 = 10000. The result has no sign; the caller takes that from entry 30.
double amount(int i, int first) {
    double v = 0;
    for (int k = 7; k >= 0; --k)
        v = v * 256 + fen(i, first + k);
    return v;
}

// Adds the lines of kong k for each seat that has a type from 1 to 3 in it. The owner's gain
// equals what the three others pay: with a base of 100, type 3 shows 600 against 200 from each,
// the other types 300 against 100.
void kongLines(int k, bool baohu) {
    const int code = GangTile[k] & 0xFF;
    const QString name = TileName(code & 15, (code >> 4) & 15);
    for (int s = 0; s < 4; ++s) {
        const int type = GangType[k][s];
        if (type < 1 || type > 3) continue;
        // A kong counts nothing when its owner was robbed of one or dealt the winning tile, and
        // for everybody when baohu is set. Its lines still appear, with 0.
        const bool isVoid = s == QiangGangSeat || (DianPaoFlag != 0 && s == DianPaoSeat) || baohu;
        const int32_t b = FenInfo[s][0];
        static const char* const kLabel[4] = {"", "杠：", "开杠：", "暗杠："};
        const QString label = QString::fromUtf8(kLabel[type]);
        const int32_t ownMul = type == 3 ? 6 : 3;
        const int32_t otherMul = type == 3 ? 2 : 1;
        const QString own = isVoid ? name + label + QStringLiteral("0金币(杠无效)")
                                   : name + label + QString::number(ownMul * b) + QStringLiteral("金币");
        const QString other = isVoid ? name + label + QStringLiteral("0金币")
                                     : name + label + QStringLiteral("- ") + QString::number(otherMul * b) +
                                           QStringLiteral("金币");
        add(s, own);
        for (int j = 0; j < 4; ++j)
            if (j != s) add(j, other);
    }
}

} // namespace

namespace Operate {

void ShowScoreSheet() {
    // The dispatcher, the main tick and the plug-in's stages may all end a hand; only the first builds it.
    if (HandResultPending == 0) return;

    MainForm& mf = MainForm::instance();
    Score& sheet = Score::instance();
    Hero& hero = Hero::instance();
    sheet.BeginHandsSheet();

    double finalAmt[4], subtotal[4], total[4];
    int cap[4];
    for (int i = 0; i < 4; ++i) {
        finalAmt[i] = amount(i, 22);
        subtotal[i] = amount(i, 64);
        cap[i] = fen(i, 63);
        // Entry 30 equal to 2 marks a loss, and the one sign applies to both the final amount and
        // the subtotal.
        if (fen(i, 30) == 2) {
            finalAmt[i] = -finalAmt[i];
            subtotal[i] = -subtotal[i];
        }
        FinalScore[i] = finalAmt[i];
        SeatTotal[i] += finalAmt[i];
        Detail[i].title = decodeTitle(i);
        setCaption(Ctl(mf.Level, i), Detail[i].title);
    }
    // No seat won or lost anything; the subtotal, doubling and total lines are then left out.
    const bool draw = finalAmt[0] == 0 && finalAmt[1] == 0 && finalAmt[2] == 0 && finalAmt[3] == 0;

    if (hero.Num) hero.Num->addItem(PadRight(QString::number(JuNum), 12));

    // This must come before the loop that adds finalAmt to gold, since the line shows what the
    // seat held before the hand.
    for (int i = 0; i < 4; ++i) {
        add(i, QStringLiteral("   房间底金:  ") + QString::number(FenInfo[i][0]));
        add(i, QStringLiteral(" "));
        add(i, QStringLiteral("初始：") + AmountText(Detail[i].gold) + QStringLiteral("金币"));
    }

    ShowFanList();

    bool baohu = false;
    int baohuSeat = -1;
    for (int i = 0; i < 4; ++i) {
        // Only the winner's record counts. A nonzero entry 13 there is a seat bit, turned into the
        // relative seat that gets the 包胡 line.
        if (i == WinSeat && fen(i, 13) > 0) {
            baohu = true;
            baohuSeat = RelSeatOfBit(fen(i, 13));
        }
    }

    for (int i = 0; i < 4; ++i)
        add(i, QStringLiteral("------------------------------"));

    // The clamp keeps a negative or oversized count from driving the loop outside 0 to 16 kongs.
    const int kongs = std::clamp<int>(GangNum, 0, 16);
    for (int k = 0; k < kongs; ++k)
        kongLines(k, baohu);

    // The first seat with a positive entry 17 supplies the count g, and the break keeps the lines
    // from being added again. The seat with entry 14 equal to 1 pays the three others: base 100
    // and g 2 show 600 against 200 each.
    for (int i = 0; i < 4; ++i) {
        const int g = fen(i, 17);
        if (g <= 0) continue;
        for (int j = 0; j < 4; ++j) {
            const int32_t b = FenInfo[j][0];
            if (fen(j, 14) == 1)
                add(j, QStringLiteral("跟庄:- ") + QString::number(b * 3 * g) + QStringLiteral("金币"));
            else
                add(j, QStringLiteral("跟庄: ") + QString::number(b * g) + QStringLiteral("金币"));
        }
        break;
    }

    for (int i = 0; i < 4; ++i)
        add(i, QStringLiteral(" "));

    bool anyDealIn = false;
    for (int i = 0; i < 4; ++i)
        if (fen(i, 6) == 1) anyDealIn = true;

    const double wealth = captionNumber(WealthText);
    const double dice = captionNumber(labelText(mf.lblDifen));
    // A factor takes part only when its switch is on and its caption holds a nonzero number;
    // unreadable text reads as 0 and would otherwise wipe out the total.
    const bool wealthOn = wealth != 0 && WealthRate != 0;
    const bool diceOn = dice != 0 && DiceDouble != 0;

    int count[4];
    int most = 0;
    for (int i = 0; i < 4; ++i) {
        DetailRec& d = Detail[i];
        d.gold += finalAmt[i];
        if (d.gold < 0) d.gold = 0;
        // When a seat dealt the winning tile, it alone gets the loss and the winner the win, and
        // the other two seats count neither. Without one, the sign of the final amount decides,
        // and zero changes nothing.
        if (anyDealIn) {
            if (fen(i, 6) == 1)
                d.losses += 1;
            else if (i == WinSeat)
                d.wins += 1;
        } else if (finalAmt[i] > 0) {
            d.wins += 1;
        } else if (finalAmt[i] < 0) {
            d.losses += 1;
        }
        d.score += finalAmt[i];
        // A negative score becomes 1, whereas gold stops at 0. FinalScore and SeatTotal keep the
        // full loss.
        if (d.score < 0) d.score = 1;

        // Taken before the lower part is added, so count marks where each upper part ends; the
        // filler rows below depend on it.
        count[i] = lineCount(i);
        most = std::max(most, count[i]);

        add(i, QStringLiteral("胡牌总分：") + QString::number(custom[i].gold) + currency(i));
        add(i, QString());
        // The other columns get an empty line so that the rows after it stay level.
        if (currency(i) == QStringLiteral("金币") && baohu)
            add(i, i == baohuSeat ? QStringLiteral("包胡") : QString());
        add(i, QStringLiteral("===================="));
        if (!draw && (wealthOn || diceOn))
            add(i, QStringLiteral("小计:") + AmountText(subtotal[i]) + QStringLiteral("金币"));
        if (DiceDouble != 0 && !draw) add(i, QStringLiteral("骰子加倍 ×") + labelText(mf.lblDifen));
        if (WealthRate != 0 && !draw) add(i, QStringLiteral("财富加倍 ×") + WealthText);
    }

    for (int i = 0; i < 4; ++i) {
        // Both factors multiply: a subtotal of -200 with wealth 2 and dice 3 gives -1200.
        total[i] = subtotal[i];
        if (!draw) {
            if (wealthOn) total[i] *= wealth;
            if (diceOn) total[i] *= dice;
        }
    }

    for (int i = 0; i < 4; ++i) {
        if (!draw) {
            add(i, QStringLiteral(" "));
            add(i, QStringLiteral("总分：") + AmountText(total[i]) + QStringLiteral("金币"));
        }
        add(i, finalAmt[i] > 0 ? ResultText : QStringLiteral(" "));
        add(i, QStringLiteral(" "));
        add(i,
            cap[i] > 0 && WealthRate != 0 && DiceDouble != 0 ? QStringLiteral("封顶") : QStringLiteral(" "));
    }

    for (int i = 0; i < 4; ++i) {
        const QString cur = currency(i);
        // Shows the amount without the prop extra, which is added only below; the summary column,
        // the grade list and the captions that follow include it.
        add(i, QStringLiteral("最终分：") + AmountText(finalAmt[i]) + cur);
        SetListForeColor(col(i), 0);
        if (i < PropScoreName.size() && !PropScoreName[i].isEmpty()) {
            const double extra = i < static_cast<int>(PropScore.size()) ? PropScore[i] : 0.0;
            add(i, QString());
            // Each piece ends in an eight-character colour field: a text followed by five blanks
            // and 255 sets colour 255 and shows only the text. A shorter piece is shown whole. The
            // colour is set on the list, so the last valid one stays.
            for (QString piece : PropScoreName[i].split(QLatin1Char('|'))) {
                const int64_t c = leadingDigits(piece.right(8));
                if (c >= 0 && c <= 0xFFFFFF) SetListForeColor(col(i), static_cast<int32_t>(c));
                if (piece.size() >= 8) piece.chop(8);
                add(i, piece);
            }
            add(i, QString());
            FinalScore[i] += extra;
            Detail[i].gold += extra;
            SeatTotal[i] += extra;
            // Cleared once booked, so the next hand does not add the same extra again.
            if (i < static_cast<int>(PropScore.size())) PropScore[i] = 0;
            PropScoreName[i].clear();
            PropScoreLines.clear();
        }
        setCaption(Ctl(mf.Cash, i), AmountText(Detail[i].gold) + cur);
        if (sheet.State[i + 4])
            sheet.State[i + 4]->addItem(QStringLiteral("最终分：") + AmountText(FinalScore[i]) + cur);
        if (hero.Grade[i]) hero.Grade[i]->addItem(PadRight(AmountText(FinalScore[i]), 9) + cur);
        setCaption(hero.sumScore[i], AmountText(SeatTotal[i]) + cur);
        // Filler so the lower parts of all four columns start on the same row.
        if (QListWidget* l = col(i))
            for (int n = 0; n <= most - count[i]; ++n)
                l->insertItem(std::max(0, count[i] - 1 + n), QString());
    }

    for (int j = 0; j < 4; ++j) {
        const double p = captionNumber(ScoreIcons[j].PicIndex);
        // Text without a number reads as 0 and so takes the first picture; an index outside 0 to
        // 19 leaves the picture as it was.
        if (p >= 0 && p <= 19) {
            const int id = static_cast<int>(captionNumber(ResAvatar[static_cast<int>(p)]));
            Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), sheet.Tou[j]);
        }
        setCaption(sheet.ID[j], ScoreIcons[j].name);
    }

    ScoreSheetWaiting = -1;
    // While the window is minimized the sheet is neither centred nor the JadeStep2On stage
    // started, but it still waits to be shown.
    if (!mf.isMinimized()) {
        CentreScoreOverTable();
        JadeStep2On = -1;
        JadeStamp2 = static_cast<uint32_t>(Clock::TickMs());
    }

    if (QListWidget* l = Ctl(mf.Sysmsg, 0)) {
        l->clear();
        // The next hand of a watched table starts without the spectator: nothing to press.
        if (WatchMode == 0) l->addItem(QStringLiteral("请点击【继续】按钮继续游戏！"));
    }
    Toolbar::OfferReadyButton();
    InGame = 0;
    ReadyClicked = 0;
    DealAnimOn = 0;
    CountdownOn = false;
    if (QListWidget* l = Ctl(mf.Sysmsg, 1)) {
        l->clear();
        l->addItem(QStringLiteral("游戏将在15秒内开始"));
    }

    // A spectator gets the notice of the next hand but no running countdown.
    if (WatchMode == 0) {
        HandEndOn = true;
        // Counted from now: the stamp an earlier countdown left would step it at once.
        HandEndStamp = static_cast<float>(Clock::SecondsOfDay());
        TimeLeft = 15;
        // The last decision's clock may stand under the sheet (the top seat's place on the small table).
        NewGame::PlaceOwnClock();
        if (mf.Number) {
            mf.Number->setText(QStringLiteral("15"));
            SetLabelForeColor(mf.Number, 65280);
            mf.Number->setVisible(true);
        }
        if (mf.Time_Img) {
            mf.Time_Img->setVisible(true);
            mf.Time_Img->raise();
        }
        // Raised after the clock picture, which would otherwise cover the digits.
        if (mf.Number) mf.Number->raise();
    }

    HandResultPending = 0;
    // Must follow the filling of the columns, because the record is taken from the shown sheet.
    SaveScoreRecord(JuNum);

    if (PropHandEndA != 0) {
        if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(0);
        PropShowState = 0;
    } else {
        PropShowState = 2;
    }
}

} // namespace Operate

void ShowSettlementSheet() {
    // The flag is used up here, so repeated calls do not bring back a sheet that has been closed.
    if (ScoreSheetWaiting == 0) return;
    ScoreSheetWaiting = 0;
    Score& s = Score::instance();
    s.show();
    s.setVisible(true);
}

void EndSettlementSheet() {
    ScoreSheetWaiting = 0;
    // Asking exists() first avoids reaching for a sheet that was never made. One the player opened
    // himself stays up.
    if (Score::exists() && !Score::instance().OpenedByPlayer()) Score::instance().hide();
}

void OpenSheetForPlayer(int16_t juNum) {
    // Put up now, it shows what he chose: the hand's own sheet is not put up over it afterwards.
    ScoreSheetWaiting = 0;
    LoadScoreRecord(juNum);
    Score& s = Score::instance();
    CentreScoreOverTable();
    s.show();
    s.raise();
    // This mark is what keeps EndSettlementSheet from hiding the sheet.
    s.SetOpenedByPlayer(true);
}
