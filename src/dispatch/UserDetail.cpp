#include "dispatch/UserDetail.h"

#include "dispatch/FrameReader.h"

DetailRec Detail[4];

// Command-20 payload (little-endian numbers):
//   16..47 user name (name text)   48..63 face (byte text)   64 sex   72..79 area (pair text)
//   80, 88, 96, 104 score, member level, gold, value104 (8 bytes each)   112..127 title (pair text)
//   128, 136, 144 value128, value136, room info (8 bytes)   152, 156, 160, 164 logins, drops, wins,
//   losses (4 bytes)   168..183 user id (byte text)   184..207 rank (pair text)   209 VIP level
//   210..217 dialect voice code, 218..225 voice pack code (byte text)   226..233 user number (8 bytes)
void ParseUserDetail(DetailRec& Dinfo, const uint8_t* frame, size_t size) {
    FrameReader in(frame, size);
    DetailRec d;
    d.voiceSex = Dinfo.voiceSex;
    d.watchFlag = Dinfo.watchFlag;

    d.uid = in.byteText(168, 16);
    d.username = in.nameText(16, 32);
    d.face = in.byteText(48, 16);
    if (d.face.isEmpty()) d.face = QStringLiteral("m1");
    d.sex = in.u8(64);
    d.area = in.pairText(72, 8);
    d.score = in.numberLe(80, 8);
    d.memberLevel = in.numberLe(88, 8);
    d.gold = in.numberLe(96, 8);
    d.value104 = in.numberLe(104, 8);
    d.value128 = in.numberLe(128, 8);
    d.value136 = in.numberLe(136, 8);
    d.roomInfo = in.numberLe(144, 8);
    d.title = in.pairText(112, 16);
    d.logins = in.u32le(152);
    d.drops = in.u32le(156);
    d.wins = in.u32le(160);
    d.losses = in.u32le(164);
    d.rank = in.pairText(184, 24);
    d.voice1 = in.byteText(210, 8);
    d.voice2 = in.byteText(218, 8);
    d.userNo = in.numberLe(226, 8);
    d.vip = in.u8(209);

    // A buffer too short for the payload leaves the record as it was.
    if (!in.isValid()) return;
    Dinfo = d;
}
