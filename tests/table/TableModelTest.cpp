/*
 * Checks the table's data rules one by one: which picture a tile code gets, which resource ids a
 * scale selects, how server seats map to places at the table, what a new hand clears, how voice
 * files are named and how a hand is sorted. A tile code holds the suit in its high half byte and
 * the rank in its low one; TilePicIndex turns code and view into an index, and TilePicIds, filled
 * by InitResIds, turns that into a resource id. The seat records and the joker are globals that
 * outlive a test, so tests set them up before relying on them.
 */
#include "TableFixture.h"

#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "table/TableUtil.h"
#include "table/TileImages.h"

TEST(TileCodes, PictureIndexAndResourceId) {
    // A view takes 36 pictures and the ids start at 201. Within a view the honours begin at 0,
    // sticks at 9, characters at 18 and dots at 27, so 0x45 in view 2 is 2 * 36 + 18 + 4 = 94, id
    // 295.
    Image_Resource::InitResIds();
    struct Case {
        int view, code, index, id;
    } cases[] = {
        {0, 0x11, 0, 201},   // 东 lying in view 0
        {4, 0x23, 155, 356}, // the local player's 条 3 in the hand
        {4, 0x89, 179, 380}, // 筒 9, large face
        {2, 0x45, 94, 295},  // 万 5 turned for the top seat
        {4, 0x45, 166, 367}, {2, 0x23, 83, 284},
        {1, 0x17, 42, 243}, // 白 in view 1, just before its standing back
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TilePicIndex(c.view, c.code), c.index) << c.view << " " << c.code;
        EXPECT_EQ(TilePicIds[static_cast<size_t>(c.index)].toInt(), c.id);
    }
    // Not tiles, or no such view.
    for (int code : {0x00, 0x18, 0x1A, 0x30, 0x20, 0x2A, 0x90})
        EXPECT_EQ(TilePicIndex(0, code), -1) << code;
    // Views run from 0 to 4; view 5 would give index 180, one past the last tile picture.
    EXPECT_EQ(TilePicIndex(5, 0x11), -1);
    EXPECT_EQ(TilePicIndex(-1, 0x11), -1);
    // Flag bits above the low byte are ignored.
    EXPECT_EQ(TilePicIndex(0, 0x4045), 22);
    // Index 8 lies between the seven honours (0 to 6) and the sticks (from 9), so no tile code
    // leads to it, yet it has an id.
    EXPECT_EQ(TilePicIds[8], QStringLiteral("209"));
}

TEST(TileCodes, ResourceIdTables) {
    ScaleX = 1.0f;
    Image_Resource::InitResIds();
    EXPECT_EQ(ResAnNiu[0], "101");
    EXPECT_EQ(ResAnNiu[19], "120");
    // At the smaller scale the first two buttons keep their ids and the later ones come from
    // another block: entries 2 and 19 both fit 379 + k, giving 381 and 398.
    ScaleX = 0.78125f;
    Image_Resource::InitResIds();
    EXPECT_EQ(ResAnNiu[0], "101");
    EXPECT_EQ(ResAnNiu[1], "102");
    EXPECT_EQ(ResAnNiu[2], "381");
    EXPECT_EQ(ResAnNiu[19], "398");
    // Setting the scale back does not refill the tables, so the checks below see them as the call
    // at 0.78125 left them.
    ScaleX = 1.0f;
    // The avatar ids jump from 200 to 401, past the tile pictures at 201 to 380.
    EXPECT_EQ(ResAvatar[9], "200");
    EXPECT_EQ(ResAvatar[10], "401");
    EXPECT_EQ(ResClaimBubble[1][7], "190");
    EXPECT_EQ(ResClaimBubble[2][0], "484");
    EXPECT_EQ(ResClaimBubble[2][7], "491");
    EXPECT_EQ(ResClaimBubble[3][0], "492");
    EXPECT_EQ(ResClaimBubble[3][7], "499");
    EXPECT_EQ((ResKoupai), (std::array<QString, 4>{"121", "122", "138", "139"}));
    EXPECT_EQ(ResZhiNan[3], "129");
    EXPECT_EQ(ResOperation[17], "158");
    EXPECT_EQ(ResSZImage[15], "176");
    EXPECT_EQ(ResDice[5], "605");
    EXPECT_EQ(ResImCmd[12], "862");
    EXPECT_EQ(VideoResIdx[5], "875");
}

TEST(Seats, RelativeSeatAndSeatBits) {
    for (SeatRec& c : custom)
        c = SeatRec();
    // Before seating the local bit is 0 and counts as index 0.
    EXPECT_EQ(RelSeat(1), 0);
    // Bit 2 is server index 1, and (0 - 1 + 4) % 4 = 3: relative seats count against the server's
    // order.
    EXPECT_EQ(RelSeat(2), 3);
    custom[0].seat = 4; // server seat index 2
    EXPECT_EQ(RelSeat(4), 0);
    EXPECT_EQ(RelSeat(2), 1);
    EXPECT_EQ(RelSeat(1), 2);
    EXPECT_EQ(RelSeat(8), 3);
    // SeatBitOfRel undoes RelSeat for the current local seat. With local index 2, relative seat 1
    // is index 1, which is bit 2.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(RelSeat(SeatBitOfRel(k)), k);
    EXPECT_EQ(SeatBitOfRel(1), 2);
    // The record is global, so the unseated state is put back for whatever test runs next.
    custom[0].seat = 0;
}

TEST(Rounding, ScaledSizesRoundHalfToEven) {
    // 37.5 gives 38 under ordinary rounding too; 36.5 to 36 and -2.5 to -2 are the cases that tell
    // half-to-even from rounding halves away from zero.
    EXPECT_EQ(TableUtil::RoundEven(48 * 0.78125), 38); // 37.5
    EXPECT_EQ(TableUtil::RoundEven(36.5), 36);
    EXPECT_EQ(TableUtil::RoundEven(36 * 0.78125), 28); // 28.125
    EXPECT_EQ(TableUtil::RoundEven(-2.5), -2);
}

TEST(SeatRecords, PerHandResetKeepsNamesSeatsOriginsAndValues) {
    // What the reset should clear first gets a value other than its reset value, so a field left
    // untouched cannot pass as cleared.
    for (int k = 0; k < 4; ++k) {
        SeatRec& c = custom[k];
        c = SeatRec();
        c.name = QStringLiteral("p%1").arg(k);
        c.seat = static_cast<uint8_t>(1 << k);
        c.gold = 500;
        c.dealer = -1;
        c.HandX = 19;
        c.OutX = 400;
        c.First = 7;
        c.sum = 11;
        c.meldTop = 9;
        c.jokerCount = 2;
        c.dealCount1 = 3;
        c.dealCount2 = 4;
        for (int i = 0; i < kSlots; ++i)
            c.mj[i] = MJSlot{1, 0x45, static_cast<int16_t>(i)};
        FenInfo[k][16] = 9;
        FenInfo[k][15] = 8;
        FinalScore[k] = 12.5;
        PlayerName[k] = QStringLiteral("n");
    }
    JokerCard = 0x23;
    DrawPending = 0;
    MayDiscard = -1;
    ID_num = 4;
    lastOutMJ = 0x45;
    lastOutImg = 17;
    KouSlots[2][20] = 5;
    OutRowImg[23] = 3;
    OutRowCount = 24;
    DealImg[3][7] = 1;
    WinSeat = 2;
    Fen_Num = 4;
    InGame = -1;

    NewGame::InitGameData2();

    for (int k = 0; k < 4; ++k) {
        const SeatRec& c = custom[k];
        EXPECT_EQ(c.name, QStringLiteral("p%1").arg(k));
        EXPECT_EQ(c.seat, 1 << k);
        EXPECT_EQ(c.gold, 0);
        EXPECT_EQ(c.dealer, 0);
        EXPECT_EQ(c.HandX, 19);
        EXPECT_EQ(c.OutX, 400);
        // First returns to 4, the slot at which the sorting tests start the concealed tiles.
        EXPECT_EQ(c.First, 4);
        EXPECT_EQ(c.sum, 0);
        EXPECT_EQ(c.meldTop, k == 0 ? 3 : 4);
        EXPECT_EQ(c.jokerCount, 0);
        EXPECT_EQ(c.dealCount1, 0);
        EXPECT_EQ(c.dealCount2, 0);
        for (const MJSlot& s : c.mj) {
            EXPECT_EQ(s.state, 0);
            EXPECT_EQ(s.img, -1);
            EXPECT_EQ(s.value, 0x45); // only the full preparation clears the codes
        }
        // Entry 16 is cleared while entry 15 of the same row survives, so the reset must not wipe
        // the whole row.
        EXPECT_EQ(FenInfo[k][16], 0);
        EXPECT_EQ(FenInfo[k][15], 8);
        EXPECT_EQ(FinalScore[k], 0);
        EXPECT_TRUE(PlayerName[k].isEmpty());
    }
    EXPECT_EQ(JokerCard, -1);
    EXPECT_EQ(DrawPending, -1);
    EXPECT_EQ(MayDiscard, 0);
    EXPECT_EQ(ID_num, 0);
    EXPECT_EQ(lastOutMJ, 0);
    // The code of the last discard is cleared, but its image number stays.
    EXPECT_EQ(lastOutImg, 17);
    EXPECT_EQ(KouSlots[2][20], 0);
    EXPECT_EQ(OutRowImg[23], 0);
    EXPECT_EQ(OutRowCount, 0);
    EXPECT_EQ(DealImg[3][7], 0);
    EXPECT_EQ(WinSeat, -1);
    EXPECT_EQ(Fen_Num, 0);
    EXPECT_EQ(InGame, 0);
}

TEST(Voices, FileNamesAcceptOnlyKnownCodes) {
    // The name is the path, a v, both voice codes, sex, voice sex and suffix, joined without
    // separators: 27, 50, 1, 3 and 02.wav give v27501302.wav. An unknown first code becomes 00 and
    // an unknown second one 10, each on its own, so 27 with 60 gives 2710.
    CommonPath = QStringLiteral("/home/zomt/");
    struct Case {
        const char *v1, *v2;
        int sex, vsex;
        const char* suffix;
        const char* want;
    } cases[] = {
        {"00", "10", 0, 2, "15.wav", "/home/zomt/v00100215.wav"}, // 中 discarded by a female voice
        {"27", "50", 1, 3, "02.wav", "/home/zomt/v27501302.wav"},
        {"27", "30", 0, 2,
         "0010"
         "07.wav",
         "/home/zomt/v2730020010"
         "07.wav"},
        {"../", "10", 1, 3, "01.wav", "/home/zomt/v00101301.wav"}, // unknown codes: the default pack
        {"27", "6", 1, 3, "01.wav", "/home/zomt/v27101301.wav"},
        {"27", "60", 1, 3, "01.wav", "/home/zomt/v27101301.wav"},
        {"", "", 0, 0, "04.wav", "/home/zomt/v00100004.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mod_Resource::VoiceFileOf(QString::fromLatin1(c.v1), QString::fromLatin1(c.v2), c.sex,
                                            c.vsex, QString::fromLatin1(c.suffix)),
                  QString::fromLatin1(c.want));
    // The suffix has no default to fall back on: one with path parts gives an empty name.
    EXPECT_TRUE(Mod_Resource::VoiceFileOf("00", "10", 0, 2, "/../x.wav").isEmpty());
    // VoiceFile takes the codes and sexes from the seat's detail record; seat 4 is out of range
    // and gives an empty name.
    Detail[2].voice1 = "27";
    Detail[2].voice2 = "20";
    Detail[2].sex = 1;
    Detail[2].voiceSex = 3;
    EXPECT_EQ(Mod_Resource::VoiceFile(2, "09.wav"), "/home/zomt/v27201309.wav");
    EXPECT_TRUE(Mod_Resource::VoiceFile(4, "09.wav").isEmpty());
    Detail[2] = DetailRec();
}

TEST(Sorting, OrderIsDotsCharactersSticksHonoursAscending) {
    // SortMJ draws on the window's tile images, so the window has to exist first.
    TableWindow w(1.0f);
    for (SeatRec& c : custom)
        c = SeatRec();
    JokerCard = -1;
    const int16_t codes[6] = {0x12, 0x83, 0x21, 0x47, 0x83, 0x11};
    for (int i = 0; i < 6; ++i)
        custom[0].mj[4 + i] = MJSlot{1, codes[i], static_cast<int16_t>(10 + i)};
    custom[0].sum = 6;
    // Sorting moves the codes within slots 4 to 9 and leaves the image numbers in place, so an
    // image is redrawn with the code that arrived in its slot. Suits go 0x80, 0x40, 0x20, 0x10,
    // then ranks upwards.
    SortMJ(0, 6);
    const int16_t want[6] = {0x83, 0x83, 0x47, 0x21, 0x11, 0x12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(custom[0].mj[4 + i].value, want[i]);
        EXPECT_EQ(custom[0].mj[4 + i].img, 10 + i); // images keep their slots
        EXPECT_EQ(w.f().MJ_Image[10 + i]->resId(), 201 + TilePicIndex(4, want[i]));
        EXPECT_FALSE(w.f().MJ_Image[10 + i]->isHidden());
    }
    // Once the wild tile is known only moved tiles are redrawn.
    w.f().MJ_Image[10]->clearPicture();
    // An image without a picture has resource id 0, so the ids below tell which images the next
    // sort drew.
    w.f().MJ_Image[12]->clearPicture();
    JokerCard = 100;
    // Slots 5 and 6 (images 11 and 12) are now out of order, while slot 4 (image 10) already holds
    // the right tile.
    std::swap(custom[0].mj[5].value, custom[0].mj[6].value); // 0x47 before 0x83
    SortMJ(0, 6);
    EXPECT_EQ(custom[0].mj[5].value, 0x83);
    EXPECT_EQ(w.f().MJ_Image[10]->resId(), 0);                           // unchanged tile left alone
    EXPECT_EQ(w.f().MJ_Image[12]->resId(), 201 + TilePicIndex(4, 0x47)); // moved tile redrawn
    // Another seat draws in its own view.
    custom[2].mj[4] = MJSlot{1, 0x45, 30};
    SortMJ(2, 1);
    EXPECT_EQ(w.f().MJ_Image[30]->resId(), 201 + 94);
    // Out-of-range arguments change nothing.
    SortMJ(0, 30);
    SortMJ(5, 2);
    // Tile images are numbered 0 to 135 and tile pictures 0 to 179, so 136 and 180 are the first
    // values out of range.
    SetMJImage(136, 0);
    w.f().MJ_Image[0]->clearPicture();
    SetMJImage(0, 180);
    EXPECT_EQ(w.f().MJ_Image[0]->resId(), 0);
}

TEST(Sorting, LocalHandLookups) {
    for (SeatRec& c : custom)
        c = SeatRec();
    custom[0].mj[1] = MJSlot{2, 0x21, 50}; // meld slot
    custom[0].mj[4] = MJSlot{1, 0x21, 60};
    custom[0].mj[5] = MJSlot{1, 0x22, 60};
    custom[0].mj[6] = MJSlot{1, 0x23, 70};
    custom[0].sum = 2;
    // With sum 2 the search covers slots 4 and 5. Both hold image 60 and the lower slot wins;
    // image 50 sits in a meld slot and image 70 in slot 6, so neither is found.
    EXPECT_EQ(getMyMJIndex(60), 4);
    EXPECT_TRUE(isMyMJImage(60));
    EXPECT_EQ(getMyMJIndex(50), -1);
    EXPECT_EQ(getMyMJIndex(70), -1); // above the concealed range
    EXPECT_FALSE(isMyMJImage(70));
    // An empty hand leaves nothing to search, though slot 4 still holds image 60.
    custom[0].sum = 0;
    EXPECT_EQ(getMyMJIndex(60), -1);
}
