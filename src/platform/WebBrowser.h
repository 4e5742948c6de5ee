#pragma once
// Web page panel: only http and https addresses are opened.
#include <QString>
#include <QWidget>

class WebBrowser : public QWidget {
  public:
    explicit WebBrowser(QWidget* parent = nullptr) : QWidget(parent) {}
    void Navigate(const QString& url);
    QString LocationURL;
};
