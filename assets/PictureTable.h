/*
 * Builds the list of pictures on request, one Entry per picture id, and keeps no shared state.
 * Table() pushes its rows through a small local lambda; where ids follow a pattern, loops compute
 * them from an index. For the tile rows it asks TileSize for the size and TileWhat for the
 * description, and both split the same index into view, suit and number. DrawPicture in Art.cpp
 * turns the same ids back into indexes by subtracting the same bases, so a changed base, step or
 * order here needs the matching change there.
 */
#pragma once
// The table of every picture the generator draws: resource id, size in pixels, frame count, file format
// and what the picture is. The generator draws exactly these; the tests check the compiled pictures
// against it. Ids below 1000 are the program's numbered resources; ids from 1000 are
// stand-ins where two users claim one id (id + 1000), and from 2000 the pictures that belong to a
// window's own design (skin, clock, backgrounds).
#include <algorithm>
#include <string>
#include <vector>

namespace Pictures {

// Gif is the default in Table, so a row names its format only when it is a JPEG or one of the PNG
// sheets 801 to 805.
enum class Format { Gif, Png, Jpeg };

// Table fills this by position, in the order id, w, h, frames, format, what. The first four are
// all ints, so swapping two of them here would still compile and silently mix up the values.
struct Entry {
    int id;
    // For a PNG sheet the width and height cover the whole sheet, not one frame: 801 is 38 x 530
    // and holds ten digits of 38 x 53.
    int w;
    int h;
    int frames; // 1 still; more: an animated GIF (or the frame count of a PNG sheet)
    Format format;
    // A description for people; the drawing code in Art.cpp chooses by id and does not read it.
    std::string what;
};

// Tile picture index (view * 36 + suit * 9 + number - 1) to its size. Faces lie on the table in views 0 to 3
// and stand in the local hand in view 4; number 8 is the standing back of a view, 9 the face-down back.
inline void TileSize(int index, int& w, int& h) {
    // The index must lie in 0 to 179, because the view selects a row of the two five-row tables.
    // Index 115 gives view 3 and within 7, the standing back of the right seat, 35 x 66.
    const int view = index / 36, within = index % 36;
    // The side views 1 and 3 share their sizes, since those tiles lie or stand turned sideways.
    // View 4 has 48 x 78 in both tables, so in the local hand the standing back is as large as the
    // faces.
    static const int lying[5][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}, {48, 78}};
    static const int standing[5][2] = {{48, 78}, {35, 66}, {36, 50}, {35, 66}, {48, 78}};
    // Position 7 within a view is suit 0, number 8. The face-down back at position 8 is not
    // singled out and takes the lying size like the faces.
    const bool standingBack = within == 7;
    w = standingBack ? standing[view][0] : lying[view][0];
    h = standingBack ? standing[view][1] : lying[view][1];
}

// Splits the index as TileSize does and then also needs suit and number. Suit 0 holds numbers 1 to
// 7 as honours and 8 and 9 as backs; the other three suits use all nine numbers.
inline std::string TileWhat(int index) {
    static const char* views[5] = {"local discard", "left seat", "opposite seat", "right seat", "local hand"};
    // The first name is not printed, because suit 0 returns earlier; it keeps the other names at
    // indexes 1 to 3.
    static const char* suits[4] = {"honour", "条", "万", "筒"};
    static const char* honours[7] = {"东", "南", "西", "北", "中", "发", "白"};
    // The number can be taken from the whole index because 36 is a multiple of 9. Index 50 gives
    // view 1, suit 1 and number 6, so the text ends in "条 6".
    const int view = index / 36, suit = (index % 36) / 9, number = index % 9 + 1;
    std::string s = std::string("tile, ") + views[view] + " view: ";
    // Both backs have to return before the honour lookup, which has seven names: number 8 or 9
    // would read past its end.
    if (suit == 0 && number == 8) return s + "standing back";
    if (suit == 0 && number == 9) return s + "face-down back";
    if (suit == 0) return s + honours[number - 1];
    return s + suits[suit] + " " + std::to_string(number);
}

// Each call builds a fresh vector and returns it by value. The rows are not sorted by id (473
// comes before 472, 2072 before 2070), so a lookup must search and not assume an order.
inline std::vector<Entry> Table() {
    std::vector<Entry> t;
    // The description comes before the frame count and format so that still GIFs can leave both
    // out. A JPEG row must therefore write out the frame count 1 to reach the format.
    auto add = [&](int id, int w, int h, const std::string& what, int frames = 1, Format f = Format::Gif) {
        t.push_back({id, w, h, frames, f, what});
    };
    // Toolbar: 101/102 send; 103 to 120 chat, start, continue, settings, hide, score record, history, rules,
    // exit, normal and hover; 381 to 398 the same eighteen for the small table.
    static const char* bar[9] = {"聊天", "开始", "继续", "设置", "隐藏", "战绩", "历史", "规则", "退出"};
    add(101, 48, 30, "toolbar send 发送");
    add(102, 48, 30, "toolbar send 发送, hover");
    // Ids go in pairs, normal then hover: i = 3 (设置) gives 109 and 110 for the large bar, 387 and
    // 388 for the small one. Toolbar in Art.cpp has its own copy of the captions, in the same
    // order.
    for (int i = 0; i < 9; ++i) {
        add(103 + 2 * i, 55, 31, std::string("toolbar ") + bar[i]);
        add(104 + 2 * i, 55, 31, std::string("toolbar ") + bar[i] + ", hover");
        add(381 + 2 * i, 43, 24, std::string("small toolbar ") + bar[i]);
        add(382 + 2 * i, 43, 24, std::string("small toolbar ") + bar[i] + ", hover");
    }
    add(121, 72, 34, "koupai accept 扣牌");
    add(122, 72, 34, "koupai accept 扣牌, hover");
    add(138, 72, 34, "koupai decline 放弃");
    add(139, 72, 34, "koupai decline 放弃, hover");
    // The order runs against the usual east, south, west, north; Compass relies on it to find the
    // neighbours by adding to the index.
    static const char* winds[4] = {"北", "西", "南", "东"};
    for (int i = 0; i < 4; ++i)
        add(126 + i, 96, 96, std::string("compass, local wind ") + winds[i] + " at the bottom");
    add(130, 65, 30, "dialog button 确定");
    add(131, 65, 30, "dialog button 确定, hover");
    add(132, 65, 30, "dialog button 取消");
    add(133, 65, 30, "dialog button 取消, hover");
    add(134, 65, 30, "switch 关闭 (shown while on)");
    add(135, 65, 30, "switch 开启 (shown while off)");
    add(136, 65, 30, "voice 普通话");
    add(137, 65, 30, "voice 方言");
    static const char* claims[5] = {"吃", "碰", "杠", "胡", "过"};
    // The ids step by three although two are used: k = 2 (杠) gives 147 grey and 148 offered, and
    // 149 gets no row.
    for (int k = 0; k < 5; ++k) {
        add(141 + 3 * k, 50, 71, std::string("claim button ") + claims[k] + ", grey");
        add(142 + 3 * k, 50, 71, std::string("claim button ") + claims[k] + ", offered");
    }
    add(158, 64, 18, "caption 报告错误");
    for (int i = 0; i < 6; ++i)
        add(161 + i, 44, 44, "die face " + std::to_string(i + 1));
    // Ten separate animations of three frames each. Dice in Art.cpp uses i to choose the starting
    // angle, so that one picture carries on where the one before it stops.
    for (int i = 0; i < 10; ++i)
        add(167 + i, 44, 44, "rolling die, frame " + std::to_string(i + 1), 3);
    // Claim bubbles: one shape per other seat (row 1 left, 2 top, 3 right), columns 0 chow, 1 pung,
    // 2 kong on a discard, 3 concealed kong, 4 red-dragon kong, 5 wild-tile kong, 6 added kong, 7 win.
    static const int bubbleBase[3] = {183, 484, 492};
    static const char* bubbleSeat[3] = {"left seat", "top seat", "right seat"};
    static const char* bubbleWhat[8] = {"吃", "碰", "杠", "暗杠", "红中杠", "宝牌杠", "开杠", "胡"};
    // The left seat's ids lie apart from the other two rows, which follow each other directly: r =
    // 1, c = 3 gives 487, the top seat's 暗杠, and r = 2 starts at 492.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            add(bubbleBase[r] + c, 90, 67,
                std::string("claim bubble ") + bubbleWhat[c] + ", " + bubbleSeat[r]);
    for (int i = 0; i < 10; ++i)
        add(191 + i, 85, 90, "avatar, male face " + std::to_string(i + 1));
    for (int i = 0; i < 10; ++i)
        add(401 + i, 85, 90, "avatar, female face " + std::to_string(i + 1));
    // The picture id is the tile index plus 201, and DrawPicture subtracts 201 again. 5 views x 4
    // suits x 9 numbers make 180 tiles, so the last id is 380, right before the small toolbar.
    for (int i = 0; i < 180; ++i) {
        int w, h;
        TileSize(i, w, h);
        add(201 + i, w, h, TileWhat(i));
    }
    add(411, 79, 26, "exchange window: member page button 会员专区");
    add(412, 79, 26, "exchange window: member page button 会员专区, hover");
    add(413, 223, 32, "VIP window: button 立即开通会员");
    add(414, 223, 32, "VIP window: button 立即开通会员, hover");
    add(415, 72, 26, "jade task button 翡翠任务 (JPEG)", 1, Format::Jpeg);
    add(416, 72, 26, "jade task button 翡翠任务, hover (JPEG)", 1, Format::Jpeg);
    for (int r = 0; r < 3; ++r)
        add(418 + r, 90, 67, std::string("bubble 跟庄, ") + bubbleSeat[r]);
    // Starts at 1 because id 420 already belongs to the third 跟庄 bubble above; level v is id -
    // 420.
    for (int v = 1; v <= 6; ++v)
        add(420 + v, 313, 293, "VIP window background, level " + std::to_string(v));
    add(430, 94, 36, "match button background");
    add(431, 94, 36, "match button background, hover");
    add(432, 93, 29, "ranking button background");
    add(433, 93, 29, "ranking button background, hover");
    add(434, 25, 25, "close cross");
    add(435, 25, 25, "close cross, lit");
    add(436, 85, 32, "match list title background");
    add(437, 324, 52, "match list row");
    add(438, 324, 52, "match list row, hover");
    add(441, 96, 48, "stamp 已报名");
    add(442, 100, 32, "button 报名比赛");
    add(443, 100, 32, "button 报名比赛, hover");
    add(444, 13, 13, "small arrow up");
    add(445, 13, 13, "small arrow up, hover");
    add(447, 13, 13, "small arrow down");
    add(448, 13, 13, "small arrow down, hover");
    add(450, 48, 28, "bank button 银行");
    add(451, 48, 28, "bank button 银行, hover");
    add(452, 46, 24, "button 上一页");
    add(453, 46, 24, "button 上一页, hover");
    add(454, 46, 24, "button 上一页, disabled");
    add(455, 46, 24, "button 下一页");
    add(456, 46, 24, "button 下一页, hover");
    add(457, 46, 24, "button 下一页, disabled");
    add(458, 96, 48, "stamp 进行中");
    add(459, 96, 48, "stamp 已结束");
    add(460, 100, 32, "button 报名比赛, sent (grey)");
    add(463, 47, 23, "button 刷新");
    add(464, 47, 23, "button 刷新, hover");
    add(465, 47, 23, "button 刷新, disabled");
    add(466, 58, 18, "jade exchange button 翡翠兑换");
    add(467, 58, 18, "jade exchange button 翡翠兑换, hover");
    add(468, 16, 36, "match drawer arrow, closed (points right)");
    add(470, 16, 36, "match drawer arrow, open (points left)");
    // Goods icons: goods 1 to 8 use 473, 474, 472, 477, 478, 479, 475, 476; 9 to 20 use 855 to 866.
    static const char* goods[8] = {"金币", "银两", "香烟", "礼包", "道具", "宝石", "喇叭", "门票"};
    // The ids don't follow the goods number: goods 3 is 472 and goods 4 is 477. DrawPicture holds
    // the same list, and the two must stay equal.
    static const int goodsId[8] = {473, 474, 472, 477, 478, 479, 475, 476};
    // Goods 5 and 6 (478 and 479) are JPEGs. The test stands twice, once for the text and once for
    // the format, so a change has to be made in both places.
    for (int g = 0; g < 8; ++g)
        add(goodsId[g], 47, 43,
            "goods icon " + std::to_string(g + 1) + " " + goods[g] +
                (goodsId[g] == 478 || goodsId[g] == 479 ? " (JPEG)" : ""),
            1, goodsId[g] == 478 || goodsId[g] == 479 ? Format::Jpeg : Format::Gif);
    add(480, 40, 25, "prize panel button 规则");
    add(481, 40, 25, "prize panel button 规则, hover");
    add(482, 86, 30, "prize ranking button 中奖榜 (JPEG)", 1, Format::Jpeg);
    add(483, 86, 30, "prize ranking button 中奖榜, hover (JPEG)", 1, Format::Jpeg);
    add(550, 16, 16, "goods window close cross");
    add(551, 16, 16, "goods window close cross, lit");
    for (int r = 0; r < 3; ++r)
        add(562 + r, 90, 67, std::string("bubble 扣牌, ") + bubbleSeat[r]);
    for (int i = 0; i < 6; ++i)
        add(600 + i, 22, 22, "small die face " + std::to_string(i + 1));
    add(640, 43, 17, "goods window button 上页");
    add(641, 43, 17, "goods window button 上页, hover");
    add(642, 43, 17, "goods window button 下页");
    add(643, 43, 17, "goods window button 下页, hover");
    add(644, 47, 25, "shop button 买烟");
    add(645, 47, 25, "shop button 买烟, hover");
    add(648, 17, 17, "step-up button +");
    add(649, 17, 17, "step-up button +, hover");
    add(650, 17, 17, "step-down button -");
    add(651, 17, 17, "step-down button -, hover");
    add(652, 47, 25, "bet confirm button 确定");
    add(653, 47, 25, "bet confirm button 确定, hover");
    add(654, 47, 25, "bet confirm button 已确定, confirmed (grey)");
    add(656, 47, 25, "shop buy button 购买");
    add(657, 47, 25, "shop buy button 购买, hover");
    add(660, 29, 27, "emoticon button");
    add(662, 29, 27, "emoticon button, hover");
    add(664, 29, 27, "quick-phrase button");
    add(666, 29, 27, "quick-phrase button, hover");
    for (int i = 1; i <= 18; ++i)
        add(667 + i, 85, 85, "animated emoticon " + std::to_string(i), 8);
    add(767, 65, 17, "emoticon window tab 动态表情");
    add(768, 65, 17, "emoticon window tab 动态表情, chosen");
    add(769, 33, 17, "emoticon page button previous");
    add(771, 33, 17, "emoticon page button previous, hover");
    add(772, 33, 17, "emoticon page button previous, disabled");
    add(773, 33, 17, "emoticon page button next");
    add(775, 33, 17, "emoticon page button next, hover");
    add(776, 33, 17, "emoticon page button next, disabled");
    add(777, 1024, 768, "match table background (JPEG)", 1, Format::Jpeg);
    add(780, 64, 24, "recharge button 充值记录");
    add(781, 64, 24, "recharge button 充值记录, hover");
    add(782, 64, 24, "recharge button 充值记录, pressed");
    add(783, 64, 24, "recharge button 支付宝");
    add(784, 64, 24, "recharge button 支付宝, hover");
    add(785, 64, 24, "recharge button 支付宝, pressed");
    add(786, 47, 43, "goods icon, any other goods");
    add(801, 38, 530, "frame sheet: prize digits 0-9, 1 x 10 frames of 38 x 53", 10, Format::Png);
    add(802, 603, 345, "frame sheet: won-prize banner, 1 x 3 frames of 603 x 115", 3, Format::Png);
    add(803, 1400, 1400, "frame sheet: finished jade task, 4 x 4 frames of 350 x 350", 16, Format::Png);
    add(804, 22, 290, "frame sheet: jade digits 0-9, 1 x 10 frames of 22 x 29", 10, Format::Png);
    add(805, 418, 83, "frame sheet: jade result box, one frame", 1, Format::Png);
    add(830, 100, 30, "exchange button 兑换");
    add(831, 100, 30, "exchange button 兑换, pressed");
    add(850, 89, 17, "quick-phrase tab 短语1");
    add(851, 89, 17, "quick-phrase tab 短语1, hover");
    add(852, 81, 17, "quick-phrase tab 短语2");
    add(853, 81, 17, "quick-phrase tab 短语2, hover");
    add(854, 16, 14, "video toolbar 屏蔽, hover");
    // Goods g has id 846 + g, so goods 9 is 855 and goods 20 is 866. The two goods left out get
    // their icons at 1863 and 1864 further down.
    for (int g = 9; g <= 20; ++g) // goods 17 and 18 would take 863 and 864, the album button's pictures
        if (846 + g != 863 && 846 + g != 864) add(846 + g, 47, 43, "goods icon " + std::to_string(g));
    add(863, 16, 14, "video toolbar 像册 (album)");
    add(864, 16, 14, "video toolbar 像册 (album), hover");
    // Entries 4 to 9 are skipped, as they would land on 870 to 875. The complete set of twenty
    // follows at 1867 to 1886.
    for (int e = 1; e <= 20; ++e) {
        if (866 + e >= 870 && 866 + e <= 875) continue; // those ids are the video window backgrounds
        add(866 + e, 100, 100, "jade exchange entry " + std::to_string(e));
    }
    static const int videoSize[6][2] = {{175, 138}, {276, 215}, {434, 341},
                                        {137, 108}, {216, 168}, {339, 266}};
    static const char* videoStep[3] = {"small", "normal", "large"};
    // The first three sizes are for the normal table and the last three for the small one; i % 3
    // picks the step name in both halves.
    for (int i = 0; i < 6; ++i)
        add(870 + i, videoSize[i][0], videoSize[i][1],
            std::string("video window background, ") + videoStep[i % 3] + (i >= 3 ? ", small table" : ""));
    // Level 1 covers 900 to 904 because the clamp lifts id 900, which computes to 0. After that
    // each level has four ids: 905 to 908 are level 2, 921 to 924 level 6. The phase runs 1, 2, 3,
    // 0 within a level; id 913 is level 4, phase 1. VipBadge repeats both formulas.
    for (int id = 900; id <= 924; ++id) {
        const int level = std::clamp((id - 897) / 4, 1, 6);
        add(id, 26, 26,
            "VIP badge level " + std::to_string(level) + ", phase " + std::to_string((id - 896) % 4));
    }
    // Stand-ins for ids that two users claim: the video toolbar (ResImCmd) and the exchange entries.
    static const char* imcmd[13] = {
        "屏蔽",           "放大",     "拍照",           "视频开关", "屏蔽 hover", "放大 hover", "拍照 hover",
        "视频开关 hover", "加为好友", "加为好友 hover", "像册",     "像册 hover", "关闭"};
    // The list has four normal marks, then their four hover versions, then two normal and hover
    // pairs, and last the close mark without a hover. DrawPicture works out the hover state from
    // these positions.
    for (int i = 0; i < 13; ++i)
        add(1850 + i, 16, 14, std::string("video toolbar ") + imcmd[i]);
    add(1863, 47, 43, "goods icon 17 (stand-in)");
    add(1864, 47, 43, "goods icon 18 (stand-in)");
    // All twenty entries are listed here, so those not skipped above have two rows, for example
    // entry 1 at 867 and at 1867.
    for (int e = 1; e <= 20; ++e)
        add(1866 + e, 100, 100, "jade exchange entry " + std::to_string(e) + " (stand-in)");
    // Window design pictures.
    add(2000, 46, 220, "window skin bitmap");
    add(2001, 16, 16, "skin close button");
    add(2002, 16, 16, "skin close button, hover");
    add(2003, 16, 16, "skin close button, pressed");
    add(2004, 16, 16, "skin minimise button");
    add(2005, 16, 16, "skin minimise button, hover");
    add(2006, 16, 16, "skin minimise button, pressed");
    add(2007, 32, 32, "window icon");
    add(2010, 81, 38, "decision clock");
    add(2011, 76, 125, "wild-tile frame 宝牌");
    add(2012, 48, 48, "ready mark 准备");
    add(2013, 40, 40, "dealer mark 庄");
    // The digits count down while the ids go up: 2014 shows 3 and 2016 shows 1.
    for (int i = 0; i < 3; ++i)
        add(2014 + i, 111, 133, "start countdown " + std::to_string(3 - i));
    add(2017, 82, 80, "advert placeholder");
    add(2018, 394, 39, "room title bar");
    add(2019, 48, 26, "dice-double badge 骰子加倍");
    add(2020, 48, 26, "wealth-double badge 财富加倍");
    add(2021, 16, 14, "camera off mark");
    add(2022, 126, 105, "remote video frame");
    add(2023, 17, 16, "video window button close");
    add(2024, 17, 16, "video window button enlarge");
    add(2025, 17, 16, "video window button shrink");
    add(2026, 276, 215, "video window default picture");
    add(2030, 320, 180, "quick-phrase window background");
    add(2031, 320, 180, "emoticon window background");
    add(2032, 220, 365, "settings window background");
    add(2033, 655, 454, "hand history window background");
    add(2034, 640, 480, "settlement window background 结算");
    add(2035, 220, 330, "player information window background");
    add(2036, 337, 534, "rules window background, a plate for its title label");
    add(2037, 296, 220, "goods window background 仓库");
    add(2038, 523, 491, "jade exchange window background 翡翠兑换");
    add(2039, 620, 400, "match panel background 比赛");
    add(2040, 620, 400, "ranking panel background 排行榜");
    add(2041, 324, 166, "match row overlay");
    add(2042, 276, 232, "cigarette shop panel 香烟商店");
    add(2043, 528, 33, "prize panel strip");
    add(2044, 437, 367, "bet rules panel");
    add(2045, 718, 293, "prize winner list panel 中奖榜");
    add(2046, 320, 180, "chat log window background");
    add(2050, 174, 92, "speech bubble window, seat 0 (tail down at the bottom left)");
    add(2051, 198, 92, "speech bubble window, seat 1 (tail left)");
    add(2052, 208, 104, "speech bubble window, seat 2 (tail up at the top left)");
    add(2053, 208, 104, "speech bubble window, seat 3 (tail right)");
    add(2054, 114, 114, "jade exchange cell frame");
    add(2072, 96, 96, "random seat change mark, turning arrows", 8);
    add(2070, 64, 56, "treasure chest, closed (for a props plug-in stand-in)");
    add(2071, 80, 70, "treasure chest, open (for a props plug-in stand-in)");
    static const char* settingRows[5] = {"背景音乐", "系统声音", "功能声音", "方言选择", "视频功能"};
    for (int i = 0; i < 5; ++i)
        add(2060 + i, 91, 35, std::string("settings row label ") + settingRows[i]);
    add(2048, 1024, 768, "table background");
    return t;
}

} // namespace Pictures
