// Draws every picture of the table into OUTDIR, one file per id, and OUTDIR/pictures.qrc listing them under
// the prefix /pictures with the id as alias. With a second argument it also writes a contact sheet PNG.
#include "Art.h"
#include "Gif.h"
#include "Paint.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// Builds the picture set from the id table: the entries are checked for duplicate ids, then each
// is drawn, checked for size, encoded, written and listed in the resource file. That listing is
// written last, so an error on the way returns 1 without it, though pictures already written stay.
// Encoding depends on the format: GIF takes the whole frame list, the others just the first frame.
// The optional contact sheets come after that, from the decoded bytes for stills and from the
// drawn frames for animations.
QByteArray Encode(const Pictures::Entry& pic, const QList<QImage>& frames) {
    if (pic.format == Pictures::Format::Gif) return EncodeGif(frames, FrameDelayCs(pic));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (pic.format == Pictures::Format::Png) {
        frames[0].save(&buf, "PNG");
    } else {
        // JPEG has no transparency, so the picture is first painted onto white; otherwise
        // transparent areas would take whatever colour their hidden pixels hold.
        QImage flat(frames[0].size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, frames[0]);
        p.end();
        flat.save(&buf, "JPG", 92);
    }
    return bytes;
}

// Page 1 keeps the path as given; for page 3 both "a.png" and "a" become "a-3.png". The suffix
// test is case-sensitive.
QString PagePath(const QString& path, int page) {
    if (page == 1) return path;
    QString base = path;
    if (base.endsWith(QStringLiteral(".png"))) base.chop(4);
    return base + QStringLiteral("-%1.png").arg(page);
}

// Contact sheets: page 1 shows the 180 tiles, a row per view, at their size and twice that; the next pages
// show every other picture in id order (small ones doubled, big ones shrunk), each labelled with its id.
void WritePreview(const QString& path, const std::vector<Pictures::Entry>& table,
                  const std::vector<QImage>& firstFrames) {
    const QColor felt(0x2b, 0x5d, 0x3f);
    QFont f(Paint::FontFamily());
    f.setPixelSize(10);
    // Maps tile index 0 to 179 to ids 201 to 380. The position found is used directly, so these
    // ids must all be in the table, and firstFrames must run parallel to it.
    auto tileImage = [&](int index) -> const QImage& {
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const Pictures::Entry& s) { return s.id == 201 + index; });
        return firstFrames[size_t(it - table.begin())];
    };
    {
        QImage sheet(36 * 52 + 12, 5 * 84 + 12, QImage::Format_RGB32);
        sheet.fill(felt);
        QPainter p(&sheet);
        int y = 6;
        for (int v = 0; v < 5; ++v) {
            int x = 6, rowH = 0;
            for (int i = 0; i < 36; ++i) {
                const QImage& img = tileImage(v * 36 + i);
                p.drawImage(x, y, img);
                x += img.width() + 2;
                rowH = std::max(rowH, img.height());
            }
            y += rowH + 6;
        }
        p.end();
        // The sheet is allocated with room to spare and cut to the height really used.
        sheet.copy(0, 0, sheet.width(), y).save(PagePath(path, 1), "PNG");
    }
    // These sheets take pages 10 to 14, apart from the id pages counting up from 2 and the
    // animations on page 20.
    for (int v = 0; v < 5; ++v) { // each view three times enlarged, twelve tiles a row
        const int scale = 3;
        QImage sheet(12 * (48 * scale + 6) + 12, 3 * (78 * scale + 8) + 12, QImage::Format_RGB32);
        sheet.fill(felt);
        QPainter p(&sheet);
        int y = 6, x = 6, rowH = 0, maxX = 0;
        for (int i = 0; i < 36; ++i) {
            const QImage& img = tileImage(v * 36 + i);
            // Scaling without a smoothing mode turns each pixel into a 3 x 3 block, so single
            // pixels can be judged.
            const QImage big = img.scaled(img.size() * scale);
            p.drawImage(x, y, big);
            x += big.width() + 6;
            maxX = std::max(maxX, x);
            rowH = std::max(rowH, big.height());
            // Rows close after tiles 11, 23 and 35. As the last tile closes one too, y already
            // includes the final row when the sheet is cut.
            if (i % 12 == 11) {
                x = 6;
                y += rowH + 8;
                rowH = 0;
            }
        }
        p.end();
        sheet.copy(0, 0, maxX, y).save(PagePath(path, 10 + v), "PNG");
    }
    const int maxW = 1400, maxH = 1300;
    int page = 2, x = 4, y = 4, rowH = 0;
    QImage sheet(maxW, maxH, QImage::Format_RGB32);
    sheet.fill(felt);
    auto* p = new QPainter(&sheet);
    p->setFont(f);
    p->setPen(Qt::white);
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].id >= 201 && table[i].id <= 380) continue;
        QImage img = firstFrames[i];
        // A picture of 840 x 420 shrinks to 420 x 210, and one of 64 x 90 doubles to 128 x 180;
        // sizes between are shown as they are.
        if (img.width() > 420 || img.height() > 420)
            img = img.scaled(420, 420, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        else if (img.width() <= 64 && img.height() <= 90)
            img = img.scaled(img.size() * 2);
        if (x + img.width() + 4 > maxW) {
            x = 4;
            y += rowH + 16;
            rowH = 0;
        }
        // The 14 extra pixels hold the id label under the picture. When they don't fit, the page
        // is saved and cleared for reuse. The painter must end before that, and its successor
        // needs font and pen set again.
        if (y + img.height() + 14 > maxH) {
            p->end();
            delete p;
            sheet.save(PagePath(path, page++), "PNG");
            sheet.fill(felt);
            p = new QPainter(&sheet);
            p->setFont(f);
            p->setPen(Qt::white);
            x = 4;
            y = 4;
            rowH = 0;
        }
        p->drawImage(x, y, img);
        p->drawText(x, y + img.height() + 11, QString::number(table[i].id));
        // A step of at least 24 pixels plus the gap keeps the labels of very narrow pictures from
        // overlapping.
        x += std::max(img.width(), 24) + 6;
        rowH = std::max(rowH, img.height());
    }
    p->end();
    delete p;
    sheet.save(PagePath(path, page), "PNG");
}

struct Animation {
    int id;
    QList<QImage> frames;
};

// Every frame of every animation, one row per picture.
void WriteAnimations(const QString& path, const std::vector<Animation>& animations) {
    // The sheet is measured before it is drawn. A row needs its frames with 4 pixels between them
    // plus 50 for the id column and margin: six frames 40 wide need 6 x 44 + 50 = 314. The first
    // frame stands for the size of the others.
    int w = 0, h = 4;
    for (const Animation& a : animations) {
        w = std::max(w, int(a.frames.size()) * (a.frames[0].width() + 4) + 50);
        h += a.frames[0].height() + 4;
    }
    QImage sheet(w, h, QImage::Format_RGB32);
    sheet.fill(QColor(0x2b, 0x5d, 0x3f));
    QPainter p(&sheet);
    QFont f(Paint::FontFamily());
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    int y = 4;
    for (const Animation& a : animations) {
        p.drawText(4, y + 14, QString::number(a.id));
        int x = 46;
        for (const QImage& fr : a.frames) {
            p.drawImage(x, y, fr);
            x += fr.width() + 4;
        }
        y += a.frames[0].height() + 4;
    }
    p.end();
    sheet.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object, which picks its platform plugin when
    // constructed. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tesmor-assets-gen OUTDIR [PREVIEW.png] | --list\n");
        return 2;
    }
    // Handled before the font and the output directory, so listing the ids needs neither.
    if (qstrcmp(argv[1], "--list") == 0) { // the id table as markdown (assets/ids.md)
        std::printf(
            "# Picture ids\n\nGenerated by `tesmor-assets-gen --list` from `assets/PictureTable.h`.\n\n");
        std::printf("| id | size | frames | format | picture |\n|---|---|---|---|---|\n");
        auto sorted = Pictures::Table();
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        for (const Pictures::Entry& s : sorted)
            std::printf("| %d | %d x %d | %d | %s | %s |\n", s.id, s.w, s.h, s.frames,
                        s.format == Pictures::Format::Gif   ? "GIF"
                        : s.format == Pictures::Format::Png ? "PNG"
                                                            : "JPEG",
                        s.what.c_str());
        return 0;
    }
    const int font =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
    // addApplicationFont returns -1 on failure, which ends here as an empty family list.
    const QStringList families = font >= 0 ? QFontDatabase::applicationFontFamilies(font) : QStringList();
    if (families.isEmpty()) {
        std::fprintf(stderr, "tesmor-assets-gen: font wqy-microhei not found\n");
        return 1;
    }
    Paint::SetFontFamily(families.first());

    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) return 1;
    const auto table = Pictures::Table();
    {
        // Files and aliases are named by id, so a repeated id would overwrite an earlier picture.
        // The whole table is checked before the first file is written.
        QSet<int> seen;
        for (const Pictures::Entry& pic : table) {
            if (seen.contains(pic.id)) {
                std::fprintf(stderr, "tesmor-assets-gen: picture %d listed twice\n", pic.id);
                return 1;
            }
            seen.insert(pic.id);
        }
    }
    std::vector<QImage> firstFrames;
    std::vector<Animation> animations;
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n");
    for (const Pictures::Entry& pic : table) {
        const QList<QImage> frames = DrawPicture(pic);
        // A PNG entry must come back as one image whatever its frame count says; the other formats
        // need one image per frame. The count is tested first, so a wrong list never reaches the
        // size test.
        const bool sheet = pic.format == Pictures::Format::Png;
        const bool framesOk = sheet ? frames.size() == 1 : frames.size() == pic.frames;
        if (!framesOk || frames[0].width() != pic.w || frames[0].height() != pic.h) {
            std::fprintf(stderr, "tesmor-assets-gen: picture %d drawn at the wrong size\n", pic.id);
            return 1;
        }
        const QByteArray bytes = Encode(pic, frames);
        const QString name =
            QString::number(pic.id) + (pic.format == Pictures::Format::Gif   ? QStringLiteral(".gif")
                                       : pic.format == Pictures::Format::Png ? QStringLiteral(".png")
                                                                             : QStringLiteral(".jpg"));
        QFile f(out.filePath(name));
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "tesmor-assets-gen: cannot write picture %d\n", pic.id);
            return 1;
        }
        // The alias is the bare id, so the program can load a picture without knowing its format:
        // 201.png is found as /pictures/201.
        qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(pic.id).arg(name);
        // Decoding the encoded bytes makes the contact sheets show any loss from JPEG or GIF.
        firstFrames.push_back(QImage::fromData(bytes)); // what the program will decode
        if (frames.size() > 1 && pic.format == Pictures::Format::Gif) animations.push_back({pic.id, frames});
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile q(out.filePath(QStringLiteral("pictures.qrc")));
    if (!q.open(QIODevice::WriteOnly)) return 1;
    q.write(qrc.toUtf8());
    q.close();
    if (argc >= 3) {
        WritePreview(QString::fromLocal8Bit(argv[2]), table, firstFrames);
        WriteAnimations(PagePath(QString::fromLocal8Bit(argv[2]), 20), animations);
    }
    return 0;
}
