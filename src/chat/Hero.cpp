#include "chat/Hero.h"

#include <QListWidget>

namespace {
Hero* g_hero = nullptr;
}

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
