#include "link/MainForm.h"

float ScaleX = 1.0f;
float ScaleY = 1.0f;

namespace {
MainForm* g_instance = nullptr;
}

MainForm& MainForm::instance() {
    if (!g_instance) g_instance = new MainForm();
    return *g_instance;
}

bool MainForm::exists() {
    return g_instance != nullptr;
}

void MainForm::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
    Pic1 = new QWidget(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setGeometry(8, 20, 1024, 768);
}
