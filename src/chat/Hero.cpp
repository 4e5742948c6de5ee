#include "chat/Hero.h"

#include <QListWidget>
#include <QPointer>

namespace {
// Owned by the table window where it exists, so it may go with it.
QPointer<Hero> g_hero;
} // namespace

Hero& Hero::instance() {
    if (!g_hero) g_hero = new Hero();
    return *g_hero;
}
void Hero::destroyInstance() {
    delete g_hero;
    g_hero = nullptr;
}

Hero::Hero() : QWidget(nullptr, Qt::Window) {
    Num = new QListWidget(this);
    for (auto& g : Grade)
        g = new QListWidget(this);
    hide();
}
