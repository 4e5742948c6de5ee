#pragma once
// The pop-ups, speech bubbles, sheets and the skinned frame place top-level windows at absolute places,
// which a Wayland session ignores: where no platform is chosen, the program runs on X11 (XWayland on a
// Wayland desktop). Without any X display Qt's own choice stands, so its error is the one shown.
#include <QByteArray>
#include <QtGlobal>

namespace X11Platform {

// Call before the application object exists; returns whether the platform was chosen here.
inline bool Prefer() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    return true;
}

// Call once the application exists: the programs it starts choose their own platform again.
inline void Forget(bool chosen) {
    if (chosen) qunsetenv("QT_QPA_PLATFORM");
}

} // namespace X11Platform
