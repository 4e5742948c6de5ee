#include "chat/FiltChat.h"

namespace FiltChat {

const QStringList& BannedWords() {
    // Four names of persons and one organisation, eight Chinese obscenities, two English ones. A longer
    // word comes before a word it contains, so that it is removed whole.
    static const QStringList words = {
        QStringLiteral("王大锤"), QStringLiteral("李二狗"), QStringLiteral("赵铁柱"),
        QStringLiteral("钱多多"), QStringLiteral("黑龙会"), QStringLiteral("操你妈"),
        QStringLiteral("他妈的"), QStringLiteral("妈的"),   QStringLiteral("傻逼"),
        QStringLiteral("王八蛋"), QStringLiteral("贱人"),   QStringLiteral("婊子"),
        QStringLiteral("狗日的"), QStringLiteral("fuck"),   QStringLiteral("shit"),
    };
    return words;
}

QString FiltChat(const QString& text) {
    QString out = text;
    for (const QString& w : BannedWords())
        out.remove(w, Qt::CaseSensitive);
    return out;
}

} // namespace FiltChat
