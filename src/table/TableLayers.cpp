#include "table/TableLayers.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One per table picture, its child: the windows to keep up and the filter of the tiles' raises.
class Layers : public QObject {
  public:
    explicit Layers(QWidget* table) : QObject(table) { setObjectName(QStringLiteral("TableLayers")); }

    void Add(QWidget* window) {
        std::erase_if(windows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
        for (const QPointer<QWidget>& w : windows_)
            if (w == window) return;
        windows_.emplace_back(window);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange) Restack(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    // The shown windows below the tile rise again, lowest first, so their own order stays.
    void Restack(QWidget* tile) {
        QWidget* table = tile->parentWidget();
        if (!table) return;
        const QObjectList& kids = table->children();
        const qsizetype at = kids.indexOf(tile);
        std::vector<std::pair<qsizetype, QWidget*>> under;
        for (const QPointer<QWidget>& w : windows_) {
            if (w.isNull() || w->isHidden() || w->parentWidget() != table) continue;
            const qsizetype i = kids.indexOf(w.data());
            if (i >= 0 && i < at) under.emplace_back(i, w.data());
        }
        std::sort(under.begin(), under.end());
        for (const auto& [i, w] : under)
            w->raise();
    }

    std::vector<QPointer<QWidget>> windows_;
};

Layers* layersOf(QWidget* table) {
    if (!table) return nullptr;
    QObject* found = table->findChild<QObject*>(QStringLiteral("TableLayers"), Qt::FindDirectChildrenOnly);
    if (auto* l = dynamic_cast<Layers*>(found)) return l;
    return new Layers(table);
}

} // namespace

namespace TableLayers {

void KeepOverTiles(QWidget* window) {
    if (!window) return;
    if (Layers* l = layersOf(window->parentWidget())) l->Add(window);
}

void KeepUnderWindows(QWidget* tile) {
    if (!tile) return;
    if (Layers* l = layersOf(tile->parentWidget())) tile->installEventFilter(l);
}

} // namespace TableLayers
