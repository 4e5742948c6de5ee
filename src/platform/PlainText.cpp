/*
 * Makes labels that show their text literally, and tooltips that do the same by escaping.
 */
#include "platform/PlainText.h"

#include <QTextDocument>

namespace PlainText {

QLabel* Label(QWidget* parent) {
    return New<QLabel>(parent);
}

QLabel* Label(const QString& text, QWidget* parent) {
    QLabel* l = Label(parent);
    l->setText(text);
    return l;
}

QString Tip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QString escaped = text.toHtmlEscaped();
    // Done after escaping, which would otherwise turn the added breaks into visible text.
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QLatin1String("<span style=\"white-space:pre\">") + escaped + QLatin1String("</span>");
}

} // namespace PlainText
