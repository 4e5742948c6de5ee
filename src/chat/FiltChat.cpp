#include "chat/FiltChat.h"

namespace FiltChat {

const QStringList& BannedWords() {
    // In the order they are removed: four names of persons, one organisation, three insults of one
    // pattern, a longer insult before the two characters it starts with, a single character, two words
    // for sexual content (the second also an everyday word), two English obscenities in lower case.
    static const QStringList words = {
        QStringLiteral("王大锤"), QStringLiteral("李四"),   QStringLiteral("赵铁柱"),
        QStringLiteral("钱多多"), QStringLiteral("黑龙会"), QStringLiteral("操你妈"),
        QStringLiteral("干你妈"), QStringLiteral("日你妈"), QStringLiteral("王八羔子"),
        QStringLiteral("王八"),   QStringLiteral("屌"),     QStringLiteral("色情"),
        QStringLiteral("黄色"),   QStringLiteral("fuck"),   QStringLiteral("shit"),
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
