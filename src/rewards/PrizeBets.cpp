// The bet side of the cigarette game: the room's limit, the goods lookups, the default bet per account in
// "userinfo.ini" and its re-application to the bet box.
#include "claims/HandRecord.h"
#include "dispatch/UserDetail.h"
#include "link/MainForm.h"
#include "link/TextNumber.h"
#include "link/classIniFile.h"
#include "match/Mod_Match.h"
#include "platform/ProgramFolder.h"
#include "rewards/Mod_prize_chip.h"
#include "table/SeatRec.h"

#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

int32_t MaxChip = 0;

namespace {

const QString kSection = QStringLiteral("user");

// A read number as a whole one, kept inside 32 bits (a file may hold anything).
int64_t rounded(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}

// The name as it is stored: escaped so it can never end its line or start a key or section, and with
// blanks at either end marked, since the reader trims them. A name without such characters is stored
// exactly as it is.
QString storedName(const QString& name) {
    QString s = EscapeRecordValue(name);
    int lead = 0;
    while (lead < s.size() && (s[lead] == QLatin1Char(' ') || s[lead] == QLatin1Char('\t')))
        ++lead;
    int trail = 0;
    while (trail < s.size() - lead &&
           (s[s.size() - 1 - trail] == QLatin1Char(' ') || s[s.size() - 1 - trail] == QLatin1Char('\t')))
        ++trail;
    if (lead == 0 && trail == 0) return s;
    auto mark = [](const QString& blanks) {
        QString out;
        for (QChar c : blanks)
            out += c == QLatin1Char(' ') ? QStringLiteral("\\s") : QStringLiteral("\\t");
        return out;
    };
    return mark(s.left(lead)) + s.mid(lead, s.size() - lead - trail) + mark(s.right(trail));
}

// The entry of the local player in the file's section (0 when not listed) and the count of entries.
// Entries past the first 65536 are not looked at.
int entryOf(const IniSection& sec, int64_t& n) {
    n = rounded(Val(sec.Get(QStringLiteral("num"))));
    const QString me = storedName(custom[0].name);
    const int64_t last = std::min<int64_t>(n, 65536);
    for (int64_t i = 1; i <= last; ++i)
        if (sec.Get(QStringLiteral("username%1").arg(i)) == me) return static_cast<int>(i);
    return 0;
}

classIniFile userInfo() {
    classIniFile ini;
    ini.INIFileName_Let(Mod_prize_chip::UserInfoPath());
    return ini;
}

} // namespace

namespace Mod_prize_chip {

QString UserInfoPath() {
    return ProgramFolder::File(QStringLiteral("userinfo.ini"));
}

// The room number is byte 146 of the details frame (the third byte of roomInfo); room 0 means no details
// yet and keeps the default limit.
void GetMaxChip() {
    MaxChip = 0;
    const double info = std::isfinite(Detail[0].roomInfo) && Detail[0].roomInfo > 0 ? Detail[0].roomInfo : 0;
    const int r = static_cast<int>(std::fmod(std::floor(info / 65536.0), 256.0));
    if (r == 0 || RoomChipNum <= 0) {
        MaxChip = 99;
        return;
    }
    const int count = std::min<int>(RoomChipNum, static_cast<int>(RoomChip.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        // Only a key that starts with a number names a room.
        const QString key = RoomChip[i].id.trimmed();
        if (key.isEmpty() || !(key[0].isDigit() || key[0] == QLatin1Char('+') || key[0] == QLatin1Char('-')))
            continue;
        if (Val(RoomChip[i].id) == r) {
            MaxChip = RoomChip[i].num;
            break;
        }
    }
    if (MaxChip > 0) return;
    for (int i = 1; i <= count; ++i) {
        if (RoomChip[i].id == QLatin1String("other")) {
            MaxChip = RoomChip[i].num;
            return;
        }
    }
}

int32_t GetGoodsPrice(int32_t goodsId) {
    const int count = std::min<int>(MatchGoodsNum, static_cast<int>(MatchGoods.size()) - 1);
    for (int i = 1; i <= count; ++i)
        if (MatchGoods[i].id == goodsId) return MatchGoods[i].price;
    return 0;
}

int32_t GetMyGoodsNum(int32_t goodsId) {
    for (int i = 1; i < MatchItem.size(); ++i)
        if (MatchItem[i].id == goodsId) return MatchItem[i].num;
    return 0;
}

int16_t ReadMyChip() {
    if (!QFileInfo(UserInfoPath()).isFile()) return 1;
    const IniSection sec = userInfo().GetIniSection(kSection);
    int64_t n = 0;
    const int i = entryOf(sec, n);
    if (i == 0) return 1;
    const int64_t v = rounded(Val(sec.Get(QStringLiteral("chip%1").arg(i))));
    return v >= 1 ? static_cast<int16_t>(std::min<int64_t>(v, 32767)) : 1;
}

void SaveMyChip(int16_t chip) {
    classIniFile ini = userInfo();
    const IniSection sec = ini.GetIniSection(kSection);
    int64_t n = 0;
    const int i = entryOf(sec, n);
    if (i > 0) {
        ini.WriteIniKey(kSection, QStringLiteral("chip%1").arg(i), QString::number(chip));
        return;
    }
    n = std::max<int64_t>(n, 0) + 1;
    ini.WriteIniKey(kSection, QStringLiteral("num"), QString::number(n));
    ini.WriteIniKey(kSection, QStringLiteral("username%1").arg(n), storedName(custom[0].name));
    ini.WriteIniKey(kSection, QStringLiteral("chip%1").arg(n), QString::number(chip));
}

void ApplyMyChip(int16_t) {
    MainForm& mf = MainForm::instance();
    if (!mf.Txt_chip) return;
    const int16_t saved = ReadMyChip();
    const int32_t owned = GetMyGoodsNum(3);
    const int64_t before = rounded(Val(mf.Txt_chip->text()));
    QString text;
    if (owned <= 0)
        text = QStringLiteral("0");
    else if (saved <= owned)
        text = QString::number(saved);
    else
        text = QStringLiteral("1");
    WriteBetBox(text);
    const double now = Val(mf.Txt_chip->text());
    if (now > 0 && rounded(now) != before) Send93(3, 3, static_cast<int32_t>(rounded(now)));
}

} // namespace Mod_prize_chip
