// The compiled pictures: every id of the table decodes from memory at its listed size, animations have
// frames, and the tile faces a player must tell apart really differ.
#include "../../assets/PictureTable.h"
#include "platform/PictureStore.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Reports what the image reader says the data holds, without decoding frames one by one.
// FrameCount decodes them instead, so an animation is checked against both.
int ImageCount(int id) {
    QByteArray bytes = PictureStore::Bytes(id);
    // QBuffer keeps a pointer to the byte array, so bytes must be a named local that outlives the
    // buffer and the reader.
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    return QImageReader(&buf).imageCount();
}

// Frames actually decoded, one after the other.
int FrameCount(int id) {
    // Each read() moves on to the next frame. The loop ends when nothing is left or at the first
    // frame that gives a null image, so damaged data lowers the count instead of looping for ever.
    QByteArray bytes = PictureStore::Bytes(id);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    int n = 0;
    while (reader.canRead() && !reader.read().isNull())
        ++n;
    return n;
}

// Share of the pixels whose colour is strongly of one channel (the ink of a glyph).
double InkShare(const QImage& img, int channel) {
    int n = 0, total = 0;
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb c = a.pixel(x, y);
            // Pixels less than half opaque count neither as ink nor in the total, so a transparent
            // surround does not dilute the share.
            if (qAlpha(c) < 128) continue;
            ++total;
            const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
            // The channel must be above 90 and beat both others by more than 50. For channel 0,
            // (200, 40, 30) counts as red ink, while (200, 200, 200) does not, since a grey beats
            // neither neighbour.
            if (v[channel] > 90 && v[channel] > v[(channel + 1) % 3] + 50 &&
                v[channel] > v[(channel + 2) % 3] + 50)
                ++n;
        }
    // A null or fully transparent picture has no counted pixels and gives 0 instead of a division
    // by zero.
    return total ? double(n) / total : 0;
}

TEST(Pictures, EveryListedIdDecodesAtItsSize) {
    const auto table = Pictures::Table();
    QSet<int> ids;
    for (const Pictures::Entry& s : table) {
        // The failures below do not print the id themselves, so the trace adds it to each message.
        SCOPED_TRACE(s.id);
        EXPECT_FALSE(ids.contains(s.id)) << "listed twice";
        ids.insert(s.id);
        const QByteArray bytes = PictureStore::Bytes(s.id);
        // ASSERT ends the whole test here, because the checks that follow need data to look at.
        ASSERT_FALSE(bytes.isEmpty());
        switch (s.format) {
        case Pictures::Format::Gif:
            EXPECT_TRUE(bytes.startsWith("GIF89a"));
            break;
        case Pictures::Format::Png:
            EXPECT_TRUE(bytes.startsWith("\x89PNG"));
            break;
        case Pictures::Format::Jpeg:
            EXPECT_TRUE(bytes.startsWith("\xff\xd8"));
            break;
        }
        const QImage img = PictureStore::Image(s.id);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), s.w);
        EXPECT_EQ(img.height(), s.h);
        if (s.format == Pictures::Format::Gif) {
            // An animation must report more than one image and also decode to exactly the listed
            // number of frames. A still GIF must decode to exactly one.
            if (s.frames > 1) {
                EXPECT_GT(ImageCount(s.id), 1);
                EXPECT_EQ(FrameCount(s.id), s.frames);
            } else {
                EXPECT_EQ(FrameCount(s.id), 1);
            }
        }
    }
}

TEST(Pictures, ResourceTablesAllHavePictures) {
    std::vector<int> ids;
    for (int i = 101; i <= 120; ++i)
        ids.push_back(i);
    for (int i = 381; i <= 398; ++i)
        ids.push_back(i);
    // Five views of 36 tile faces: 201 + 4 * 36 + 35 = 380 is the last id.
    for (int i = 201; i <= 380; ++i)
        ids.push_back(i);
    // Each step of three adds two ids: 141 and 142, then 144 and 145, up to 153 and 154. The
    // skipped third ones, 143 to 155, are expected to be absent in the next test.
    for (int k = 0; k < 5; ++k)
        ids.insert(ids.end(), {141 + 3 * k, 142 + 3 * k});
    ids.push_back(158);
    for (int i = 161; i <= 176; ++i)
        ids.push_back(i);
    ids.insert(ids.end(), {183, 184, 185, 190, 484, 485, 486, 491, 492, 493, 494, 499});
    ids.insert(ids.end(), {121, 122, 138, 139, 562, 563, 564, 418, 419, 420});
    for (int i = 191; i <= 200; ++i)
        ids.push_back(i);
    for (int i = 401; i <= 410; ++i)
        ids.push_back(i);
    for (int i = 126; i <= 137; ++i)
        ids.push_back(i);
    for (int i = 850; i <= 864; ++i)
        ids.push_back(i);
    for (int i = 870; i <= 875; ++i)
        ids.push_back(i);
    for (int i = 600; i <= 605; ++i)
        ids.push_back(i);
    for (int i = 668; i <= 685; ++i)
        ids.push_back(i);
    for (int i = 801; i <= 805; ++i)
        ids.push_back(i);
    for (int i = 900; i <= 924; ++i)
        ids.push_back(i);
    ids.insert(ids.end(), {450, 451, 466, 467, 550, 551, 652, 653, 654, 660, 662, 664, 666, 777});
    // every claim bubble column, the kongs' included
    for (int base : {183, 484, 492})
        for (int k = 0; k < 8; ++k)
            ids.push_back(base + k);
    // Some ids are in the list twice, 183 for example, which only repeats the lookup.
    for (int id : ids)
        EXPECT_TRUE(PictureStore::Has(id)) << id;
}

TEST(Pictures, IdsWithoutPictureStayAbsent) {
    // claim-button spares
    for (int id : {143, 146, 149, 152, 155, 156, 157}) {
        // An absent id has to fail both ways: Has says no, and Image gives a null image, not a
        // substitute.
        EXPECT_FALSE(PictureStore::Has(id)) << id;
        EXPECT_TRUE(PictureStore::Image(id).isNull()) << id;
    }
}

TEST(Pictures, TilesOfDifferentCodesDiffer) {
    for (int view = 0; view < 5; ++view) {
        std::vector<QImage> faces;
        for (int i = 0; i < 36; ++i)
            faces.push_back(PictureStore::Image(201 + view * 36 + i));
        for (int a = 0; a < 36; ++a)
            for (int b = a + 1; b < 36; ++b) {
                // Each unordered pair within a view is visited once, 630 in all. Faces of unequal
                // size differ already, so only equal sizes need the pixel comparison.
                if (faces[a].size() != faces[b].size()) continue;
                EXPECT_NE(faces[a], faces[b]) << "view " << view << ": pictures " << a << " and " << b;
            }
    }
}

// The index counts from id 201, so index / 36 is the view and index % 36 the face. Index 43 is
// view 1, face 7: it measures 35 x 66 while its neighbours 36 and 44 measure 48 x 35. Face 7 has
// its own size in views 0 to 3; the three samples of view 4 share one size.
TEST(Pictures, TileSizesFollowTheViews) {
    struct Case {
        int index, w, h;
    } cases[] = {{0, 36, 50},   {8, 36, 50},   {7, 48, 78},   {36, 48, 35},  {43, 35, 66},
                 {44, 48, 35},  {72, 30, 36},  {79, 36, 50},  {80, 30, 36},  {108, 48, 35},
                 {115, 35, 66}, {116, 48, 35}, {144, 48, 78}, {155, 48, 78}, {179, 48, 78}};
    for (const Case& c : cases) {
        const QImage img = PictureStore::Image(201 + c.index);
        EXPECT_EQ(img.size(), QSize(c.w, c.h)) << c.index;
    }
}

TEST(Pictures, DragonsAndCharactersCarryTheirColours) {
    for (int view = 0; view < 5; ++view) {
        const int base = 201 + view * 36;
        SCOPED_TRACE(view);
        // More than 3 % of the opaque pixels must be ink of the expected channel: 0 red, 1 green,
        // 2 blue.
        EXPECT_GT(InkShare(PictureStore::Image(base + 4), 0), 0.03);  // 中 red
        EXPECT_GT(InkShare(PictureStore::Image(base + 5), 1), 0.03);  // 发 green
        EXPECT_GT(InkShare(PictureStore::Image(base + 6), 2), 0.03);  // 白 blue frame
        EXPECT_LT(InkShare(PictureStore::Image(base + 0), 0), 0.005); // 东 has no red
        EXPECT_GT(InkShare(PictureStore::Image(base + 18), 0), 0.03); // 一萬: red 萬
    }
}

TEST(Pictures, HoverPicturesDifferFromNormal) {
    // Normal and hover pictures are neighbours, so the step of 2 compares 101 with 102 up to 119
    // with 120 and never crosses into the next pair.
    for (int id = 101; id <= 119; id += 2)
        EXPECT_NE(PictureStore::Image(id), PictureStore::Image(id + 1)) << id;
    for (int id = 381; id <= 397; id += 2)
        EXPECT_NE(PictureStore::Image(id), PictureStore::Image(id + 1)) << id;
    for (int k = 0; k < 5; ++k)
        EXPECT_NE(PictureStore::Image(141 + 3 * k), PictureStore::Image(142 + 3 * k)) << k;
    for (int id : {121, 138, 130, 132})
        EXPECT_NE(PictureStore::Image(id), PictureStore::Image(id + 1)) << id;
    // Here the step is 1, so 126 to 129 form a chain in which each picture is compared with the
    // next one only.
    for (int id = 126; id < 129; ++id)
        EXPECT_NE(PictureStore::Image(id), PictureStore::Image(id + 1)) << id;
}

} // namespace
