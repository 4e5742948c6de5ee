#include "table/Mod_Sound.h"

#include "platform/SoundDevice.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QWidget>

int16_t SoundOn = -1;
int16_t MusicOn = -1;
int16_t EffectOn = -1;

namespace Mod_Sound {

namespace {

QPointer<QWidget> g_window;
QPointer<Timer> g_musicTimer; // the start-up's wait for the background sound
QString g_musicFile;

// The device is looked for at the first sound: a machine without one switches sound off then.
void NoteMissingDevice() {
    if (SoundDevice::NoDevice()) SoundOn = 0;
}

void CancelMusicStart() {
    if (g_musicTimer) g_musicTimer->setEnabled(false);
}

} // namespace

void InitDirectSound(QWidget* frm) {
    g_window = frm;
    SoundDevice::Open();
}

void PlaySound(const QString& file, int looping, int) {
    CancelMusicStart();
    SoundDevice::ReleaseEffect();
    // A file that cannot be loaded leaves the channel silent; sound stays on.
    if (!SoundDevice::LoadEffect(file)) {
        NoteMissingDevice();
        return;
    }
    SoundDevice::PlayEffect(looping != 0);
}

void StopSound() {
    CancelMusicStart();
    if (SoundDevice::HasEffect()) SoundDevice::StopEffect();
}

void SetVolume(int32_t vol) {
    if (!SoundDevice::HasEffect() || vol < 0 || vol > 3000) return;
    SoundDevice::SetEffectVolume(vol - 3000);
}

void PlayMusic(const QString& file) {
    PlaySound(file, -1, 0);
    SetVolume(3000);
}

void StopMusic() {
    StopSound();
}

void PlayMusicAfterStart(const QString& file) {
    if (!g_window) {
        PlayMusic(file);
        return;
    }
    g_musicFile = file;
    if (g_musicTimer && g_musicTimer->parent() != g_window) delete g_musicTimer;
    if (!g_musicTimer) {
        g_musicTimer = new Timer(kMusicDelayMs, g_window);
        g_musicTimer->setObjectName(QStringLiteral("TimerMusic"));
        g_musicTimer->onTimer = [] {
            g_musicTimer->setEnabled(false);
            PlayMusic(g_musicFile);
        };
    }
    g_musicTimer->setInterval(kMusicDelayMs);
    g_musicTimer->setEnabled(true);
}

void PlaySeatSound(const QString& file, int seat) {
    if (seat < 0 || seat > 3) return;
    if (!SoundDevice::PlaySeat(seat, file, -800)) NoteMissingDevice();
}

} // namespace Mod_Sound
