/*
 * One initially hidden window with five lists, created by instance() on first use and again after
 * destroyInstance().
 */
#pragma once
// The hand-history window "英雄榜".
#include <QWidget>

class QListWidget;

class Hero : public QWidget {
  public:
    static Hero& instance();
    static void destroyInstance();
    QListWidget* Num = nullptr;
    QListWidget* Grade[4] = {};

  private:
    Hero();
};
