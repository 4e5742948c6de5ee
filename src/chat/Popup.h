#pragma once
// The pop-up idiom of the chat windows: borderless, owned by the table window, translucent, dragged by
// its background, labels and pictures, and placed over the table window.
#include <QPoint>
#include <QPointF>
#include <QSize>

class QRegion;
class QWidget;
class QString;
class ResImage;

namespace Popup {

// Borderless tool window owned by the table window; alpha 200 of 255 when translucent. The offers on the
// table show through it.
void Make(QWidget* w, bool translucent = true);
// Cuts window w to the opaque part of its background picture (and whatever of w lies outside that
// picture), as the speech bubbles are cut, so its rounded corners show what is behind them with or without a
// compositor; the cut follows the picture and both sizes. A window shaped so needs no translucent background.
void ShapeBy(QWidget* w, ResImage* background);
// Cuts holes (window coordinates) out of w as well, so what lies under them shows and takes the clicks;
// an empty region closes them.
void SetHoles(QWidget* w, const QRegion& holes);
// A left-button press on part (the window itself or one of its labels and pictures) drags w.
void DragBy(QWidget* w, QWidget* part);
// Where a pop-up opens over the lower part of the table: on the full-size table by fractions of the table
// picture (`full`: x of its width, y of its height), on the small table by fractions of the table
// window's size (`small`); a scale above 1 leaves `current`.
QPoint LowerTable(QPointF full, QPointF small, float scale, QPoint current);
// The table window's screen position plus the table picture's offset inside it.
QPoint TableOrigin();
// Where a window of that size stands centred over the laid-out table, in the table picture's coordinates:
// the table's design size at the screen's scale from the picture's top left (the picture is wider or
// taller than the table on some screens, and a window centred on all of it lay over the toolbar), ending
// before the stake panel's column with the clock.
QPoint OverTable(QSize size);
// Hides (or destroys) the top-level window of that object name if it exists; never creates one.
void HideIfLoaded(const QString& name);
void CloseIfLoaded(const QString& name);
// The pixel length of a design length in twips.
int Tw(double twips);

} // namespace Popup
