#include "table/Mod_Sound.h"

#include "platform/SoundDevice.h"

int16_t SoundOn = -1;
int16_t MusicOn = -1;
int16_t EffectOn = -1;

namespace Mod_Sound {

void InitDirectSound(QWidget*) {
    if (!SoundDevice::Open()) SoundOn = 0;
}

void PlaySound(const QString& file, int looping, int) {
    SoundDevice::ReleaseEffect();
    // A file that cannot be loaded leaves the channel silent; sound stays on.
    if (!SoundDevice::LoadEffect(file)) return;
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
    SoundDevice::PlayMusic(file, 0);
}

void StopMusic() {
    SoundDevice::StopMusic();
}

void PlaySeatSound(const QString& file, int seat) {
    if (seat < 0 || seat > 3) return;
    SoundDevice::PlaySeat(seat, file, -800);
}

} // namespace Mod_Sound
