#pragma once
// Sound effects, the background sound and the players' voices: one effect channel (each sound replaces the
// last, the looping background sound included) and four seat channels for the quick-phrase voices. The
// device is opened at the first sound; a machine without one only switches sound off then.
#include <QString>
#include <cstdint>

class QWidget;

extern int16_t SoundOn; // -1 on; the callers play only while it is set
extern int16_t MusicOn;
extern int16_t EffectOn; // the settings' system-sound switch; nothing else reads it

namespace Mod_Sound {

// Sound is wanted; frm is the table window, which holds the start-up's wait for the background sound.
void InitDirectSound(QWidget* frm);
// Plays file on the effect channel, once (looping 0) or in a loop; extra is not read.
void PlaySound(const QString& file, int looping, int extra = 0);
void StopSound();
// Effect channel volume on a 0..3000 scale (3000 full, 0 is -30 dB); other values are ignored.
void SetVolume(int32_t vol);
// The background sound: file looping on the effect channel at full volume, until the next effect or voice
// replaces it. StopMusic stops the effect channel.
void PlayMusic(const QString& file);
void StopMusic();
// The start-up's background sound, played kMusicDelayMs after the load step by a one-shot timer of the
// table window, so that the start neither asks the audio system for a device nor loads the file. A sound
// played or stopped before then takes its place.
constexpr int kMusicDelayMs = 250;
void PlayMusicAfterStart(const QString& file);
// Plays file once on relative seat 0..3's channel at -8 dB; any other seat does nothing.
void PlaySeatSound(const QString& file, int seat);

} // namespace Mod_Sound
