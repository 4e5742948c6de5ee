#include "platform/PictureStore.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#ifdef TESMOR_HAS_PICTURES
// The compiled pictures sit in a static library; initialising them by name keeps them linked in.
static void InitPictures() {
    // The macro cannot be used inside a namespace, hence this global helper.
    Q_INIT_RESOURCE(pictures);
}
#endif

namespace {
QHash<int, QPixmap> g_cache;
QString PathOf(int id) {
#ifdef TESMOR_HAS_PICTURES
    // A static initialiser, so the registration happens once, before the first path is handed out.
    static const bool registered = (InitPictures(), true);
    (void)registered;
#endif
    return QStringLiteral(":/pictures/%1").arg(id);
}
} // namespace

namespace PictureStore {

bool Has(int id) {
    return QFile::exists(PathOf(id));
}

QByteArray Bytes(int id) {
    QFile f(PathOf(id));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QImage Image(int id) {
    QByteArray data = Bytes(id);
    if (data.isEmpty()) return {};
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    return reader.read();
}

QSize Size(int id) {
    QByteArray data = Bytes(id);
    if (data.isEmpty()) return {};
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    return reader.canRead() ? reader.size() : QSize();
}

namespace {
std::function<bool(int)> g_standIns;
}

QPixmap Pixmap(int id) {
    auto it = g_cache.find(id);
    if (it != g_cache.end()) return *it;
    QImage img = Image(id);
    if (img.isNull() && g_standIns && g_standIns(id)) {
        // A plain card with its id, so that a saved table shows where each picture went.
        img = QImage(48, 64, QImage::Format_ARGB32);
        // The hue follows the id, so neighbouring ids differ: id 10 gives 470 % 360 = 110.
        img.fill(QColor::fromHsv((id * 47) % 360, 60, 235));
        QPainter p(&img);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 47, 63);
        p.drawText(img.rect(), Qt::AlignCenter, QString::number(id));
    }
    QPixmap pm = img.isNull() ? QPixmap() : QPixmap::fromImage(img);
    // A miss is not cached, so the next call for that id looks again.
    if (!pm.isNull()) g_cache.insert(id, pm);
    return pm;
}

void ClearCache() {
    g_cache.clear();
}

void InstallStandIns(std::function<bool(int)> exists) {
    g_standIns = std::move(exists);
    g_cache.clear();
}

void UninstallStandIns() {
    g_standIns = nullptr;
    g_cache.clear();
}

} // namespace PictureStore
