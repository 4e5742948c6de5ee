#pragma once
// The table window: the start-up window of the client.
// Subsystems keep their own controls in their own modules, parented to Pic1 (the table picture).
#include <QWidget>

class MainForm : public QWidget {
    Q_OBJECT
public:
    // The one default instance, created on first use.
    static MainForm& instance();
    static bool exists();
    // Tests destroy and recreate the window between cases.
    static void destroyInstance();

    // The table picture: 1024 x 768 at full scale, the parent of the table's controls.
    QWidget* Pic1 = nullptr;

private:
    explicit MainForm(QWidget* parent = nullptr);
};
