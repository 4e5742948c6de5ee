#include "chat/SideWindows.h"

#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "link/TextNumber.h"
#include "link/classIniFile.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QListWidget>
#include <QPointer>

namespace {

QPointer<Talk> g_talk;
QPointer<huifu> g_huifu;
QPointer<rule> g_rule;
QPointer<VosSet> g_vosset;

constexpr Qt::WindowFlags kPopup = Qt::Tool | Qt::FramelessWindowHint;

// Owned by the table window where it exists, so they go with it.
QWidget* owner() {
    return MainForm::exists() ? &MainForm::instance() : nullptr;
}

// The section is read from the file once, however many phrases it holds.
void readSection(classIniFile& ini, const QString& section, QListWidget* list) {
    const IniSection sec = ini.GetIniSection(section);
    const auto num = TextToNumber(sec.Get(QStringLiteral("num")));
    if (!num) return;
    const double n = *num;
    for (int k = 1; k <= n && k <= 1000; ++k)
        list->addItem(sec.Get(QString::number(k)));
}

} // namespace

Talk& Talk::instance() {
    if (!g_talk) g_talk = new Talk();
    return *g_talk;
}
bool Talk::exists() {
    return !g_talk.isNull();
}
void Talk::destroyInstance() {
    delete g_talk;
}
Talk::Talk() : QWidget(owner(), kPopup) {
    setObjectName(QStringLiteral("Talk"));
    setWindowTitle(QStringLiteral("聊天"));
    resize(320, 180);
    Text1 = new QListWidget(this);
    Text1->setGeometry(8, 8, 304, 164);
    hide();
}

void Talk::AddLine(const QString& text, int width) {
    ListAddWrapped(Text1, text, width);
    const int extra = Text1->count() - kMaxRows;
    for (int i = 0; i < extra; ++i)
        delete Text1->takeItem(0);
    if (Text1->count() > 0) Text1->setCurrentRow(Text1->count() - 1);
}

huifu& huifu::instance() {
    if (!g_huifu) {
        g_huifu = new huifu();
        g_huifu->Form_Load();
    }
    return *g_huifu;
}
bool huifu::exists() {
    return !g_huifu.isNull();
}
void huifu::destroyInstance() {
    delete g_huifu;
}
huifu::huifu() : QWidget(owner(), kPopup) {
    setObjectName(QStringLiteral("huifu"));
    resize(320, 180);
    List1 = new QListWidget(this);
    List1->setGeometry(8, 30, 304, 142);
    List2 = new QListWidget(this);
    List2->setGeometry(8, 30, 304, 142);
    List2->hide();
    hide();
}
void huifu::Form_Load() {
    const QString path = ProgramFolder::File(QStringLiteral("chat.ini"));
    if (!QFile::exists(path)) return;
    classIniFile ini;
    ini.INIFileName_Let(path);
    readSection(ini, QStringLiteral("Phrase1"), List1);
    readSection(ini, QStringLiteral("Phrase2"), List2);
}

rule& rule::instance() {
    if (!g_rule) g_rule = new rule();
    return *g_rule;
}
bool rule::exists() {
    return !g_rule.isNull();
}
void rule::destroyInstance() {
    delete g_rule;
}
rule::rule() : QWidget(owner(), kPopup) {
    setObjectName(QStringLiteral("rule"));
    resize(337, 534);
    hide();
}

VosSet& VosSet::instance() {
    if (!g_vosset) g_vosset = new VosSet();
    return *g_vosset;
}
bool VosSet::exists() {
    return !g_vosset.isNull();
}
void VosSet::destroyInstance() {
    delete g_vosset;
}
VosSet::VosSet() : QWidget(owner(), kPopup) {
    setObjectName(QStringLiteral("VosSet"));
    resize(220, 365);
    hide();
}
