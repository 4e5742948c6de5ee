#include "table/TableLayers.h"

#include "chat/Popup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

enum Layer { kTile, kWindow, kOffer, kNotice };

class Layers;
std::vector<Layers*> g_tables;
std::vector<QPointer<QWidget>> g_popups;

void CutOffers(QWidget* popup);

void CutAll() {
    std::erase_if(g_popups, [](const QPointer<QWidget>& p) { return p.isNull(); });
    for (const QPointer<QWidget>& p : g_popups)
        CutOffers(p.data());
}

// One per table picture, its child: the layer of each control it watches, and the filter of their raises
// and shows.
class Layers : public QObject {
  public:
    explicit Layers(QWidget* table) : QObject(table), table_(table) {
        setObjectName(QStringLiteral("TableLayers"));
        g_tables.push_back(this);
    }
    ~Layers() override { std::erase(g_tables, this); }

    void Add(QWidget* w, Layer layer) {
        const bool known = layer_.contains(w);
        layer_.insert(w, layer);
        if (!known) {
            w->installEventFilter(this);
            connect(w, &QObject::destroyed, this, [this](QObject* o) {
                layer_.remove(o);
                offered_.remove(o);
            });
        }
        std::erase_if(members_, [w](const QPointer<QWidget>& m) { return m.isNull() || m == w; });
        if (layer != kTile) members_.emplace_back(w);
        if (layer == kOffer && !window_ && table_->window() != table_) {
            // The pop-ups stay where they are when the table window moves; the offers go with it.
            window_ = table_->window();
            window_->installEventFilter(this);
        }
        Settle();
    }

    // The layer a control is in now: one that is an offer only at times is a control of the table itself
    // meanwhile, under the windows and the notices. -1 for a control the layers do not know.
    int LayerOf(const QObject* w) const {
        const int layer = layer_.value(w, -1);
        if (layer != kOffer) return layer;
        const auto it = offered_.constFind(w);
        return it == offered_.constEnd() || !*it || (*it)() ? kOffer : kTile;
    }

    void SetOffered(QWidget* w, std::function<bool()> offered) { offered_.insert(w, std::move(offered)); }
    void Recheck(const QWidget* w) {
        if (!offered_.contains(w)) return;
        Settle();
        CutAll();
    }

    // The shown windows, offers and notices, in screen coordinates.
    void ShownOverTiles(QRegion& covered) const {
        for (const QPointer<QWidget>& w : members_)
            if (w && !w->isHidden() && LayerOf(w) >= kWindow)
                covered += QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }

    // The shown offers, in the coordinates of the pop-up.
    void OffersOn(const QWidget* popup, QRegion& holes) const {
        for (const QPointer<QWidget>& o : members_)
            if (o && !o->isHidden() && LayerOf(o) == kOffer)
                holes += QRect(popup->mapFromGlobal(o->mapToGlobal(QPoint(0, 0))), o->size());
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window_) {
            if (e->type() == QEvent::Move) CutAll();
            return false;
        }
        if (offered_.contains(watched) && Restack(e->type())) return false;
        switch (e->type()) {
        case QEvent::ZOrderChange:
            Settle();
            break;
        // Shown or hidden by the program, whether or not the table window is on screen.
        case QEvent::ShowToParent:
            Settle();
            if (LayerOf(watched) == kOffer) CutAll();
            break;
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            if (LayerOf(watched) == kOffer) CutAll();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    // Whether it is on offer may have changed with any of these of a control that is an offer at times.
    bool Restack(QEvent::Type t) {
        if (t != QEvent::ShowToParent && t != QEvent::HideToParent && t != QEvent::Move &&
            t != QEvent::ZOrderChange && t != QEvent::EnabledChange)
            return false;
        Settle();
        CutAll();
        return true;
    }

    // Layer by layer from the windows up: when a shown control of a lower layer lies above one of the
    // layer's shown controls, all of these rise, lowest first, so their own order stays. A control that
    // has just stopped being an offer so ends under the windows again.
    void Settle() {
        if (busy_) return;
        busy_ = true;
        for (int layer = kWindow; layer <= kNotice; ++layer) {
            const QObjectList& kids = table_->children();
            std::vector<std::pair<qsizetype, QWidget*>> shown;
            for (const QPointer<QWidget>& w : members_)
                if (w && !w->isHidden() && w->parentWidget() == table_ && LayerOf(w) == layer)
                    shown.emplace_back(kids.indexOf(w.data()), w.data());
            if (shown.empty()) continue;
            std::sort(shown.begin(), shown.end());
            qsizetype top = -1;
            for (qsizetype i = kids.size() - 1; i > shown.front().first && top < 0; --i) {
                const int l = LayerOf(kids[i]);
                if (l >= 0 && l < layer && !static_cast<QWidget*>(kids[i])->isHidden()) top = i;
            }
            if (top < 0) continue;
            for (const auto& [i, w] : shown)
                w->raise();
        }
        busy_ = false;
    }

    QWidget* table_;
    QPointer<QWidget> window_;
    QHash<const QObject*, int> layer_;
    QHash<const QObject*, std::function<bool()>> offered_;
    std::vector<QPointer<QWidget>> members_;
    bool busy_ = false;
};

Layers* layersOf(QWidget* table, bool make = true) {
    if (!table) return nullptr;
    QObject* found = table->findChild<QObject*>(QStringLiteral("TableLayers"), Qt::FindDirectChildrenOnly);
    if (auto* l = dynamic_cast<Layers*>(found)) return l;
    return make ? new Layers(table) : nullptr;
}

void add(QWidget* w, Layer layer) {
    if (!w) return;
    if (Layers* l = layersOf(w->parentWidget())) l->Add(w, layer);
}

void CutOffers(QWidget* popup) {
    QRegion holes;
    if (!popup->isHidden()) {
        for (const Layers* l : g_tables)
            l->OffersOn(popup, holes);
        holes &= QRegion(popup->rect());
    }
    Popup::SetHoles(popup, holes);
}

// Cuts a pop-up again whenever it shows, moves or changes size.
class PopupWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize)
            CutOffers(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

namespace TableLayers {

void KeepUnderWindows(QWidget* tile) {
    add(tile, kTile);
}

void KeepOverTiles(QWidget* window) {
    add(window, kWindow);
}

void KeepOverWindows(QWidget* offer) {
    add(offer, kOffer);
}

void KeepOverWindowsWhile(QWidget* control, std::function<bool()> offered) {
    if (!control) return;
    if (Layers* l = layersOf(control->parentWidget())) {
        l->SetOffered(control, std::move(offered));
        l->Add(control, kOffer);
    }
}

void OfferChanged(QWidget* control) {
    if (!control) return;
    if (Layers* l = layersOf(control->parentWidget(), false)) l->Recheck(control);
}

void KeepOverOffers(QWidget* notice) {
    add(notice, kNotice);
}

void KeepUnderOffers(QWidget* popup) {
    if (!popup) return;
    std::erase_if(g_popups, [](const QPointer<QWidget>& p) { return p.isNull(); });
    for (const QPointer<QWidget>& p : g_popups)
        if (p == popup) return;
    static QPointer<PopupWatch> watch;
    if (!watch) watch = new PopupWatch(QCoreApplication::instance());
    popup->installEventFilter(watch);
    g_popups.emplace_back(popup);
    CutOffers(popup);
}

bool AboveWindows(const QWidget* w) {
    if (!w) return false;
    const Layers* l = layersOf(w->parentWidget(), false);
    return l && l->LayerOf(w) >= kOffer;
}

QRegion OverTiles() {
    QRegion covered;
    for (const Layers* l : g_tables)
        l->ShownOverTiles(covered);
    for (const QPointer<QWidget>& p : g_popups)
        if (p && !p->isHidden()) covered += QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return covered;
}

} // namespace TableLayers
