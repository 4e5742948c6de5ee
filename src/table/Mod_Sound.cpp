#include "table/Mod_Sound.h"

int16_t SoundOn = 0;
int16_t MusicOn = 0;

// Least form until the table's sound lands: nothing is played.
namespace Mod_Sound {
void InitDirectSound(QWidget*) {}
void PlaySound(const QString&, int, int) {}
void StopSound() {}
void SetVolume(int32_t) {}
void PlaySeatSound(const QString&, int) {}
} // namespace Mod_Sound
