#include "table/Mod_Sound.h"

#include "platform/SoundDevice.h"

int16_t SoundOn = -1;
int16_t MusicOn = -1;
int16_t EffectOn = -1;

namespace Mod_Sound {

namespace {
// The device is looked for at the first sound: a machine without one switches sound off then.
void NoteMissingDevice() {
    if (SoundDevice::NoDevice()) SoundOn = 0;
}
} // namespace

void InitDirectSound(QWidget*) {
    SoundDevice::Open();
}

void PlaySound(const QString& file, int looping, int) {
    SoundDevice::ReleaseEffect();
    // A file that cannot be loaded leaves the channel silent; sound stays on.
    if (!SoundDevice::LoadEffect(file)) {
        NoteMissingDevice();
        return;
    }
    SoundDevice::PlayEffect(looping != 0);
}

void StopSound() {
    if (SoundDevice::HasEffect()) SoundDevice::StopEffect();
}

void SetVolume(int32_t vol) {
    if (!SoundDevice::HasEffect() || vol < 0 || vol > 3000) return;
    SoundDevice::SetEffectVolume(vol - 3000);
}

void PlayMusic(const QString& file) {
    if (!SoundDevice::PlayMusic(file, 0)) NoteMissingDevice();
}

void StopMusic() {
    SoundDevice::StopMusic();
}

void PlaySeatSound(const QString& file, int seat) {
    if (seat < 0 || seat > 3) return;
    if (!SoundDevice::PlaySeat(seat, file, -800)) NoteMissingDevice();
}

} // namespace Mod_Sound
