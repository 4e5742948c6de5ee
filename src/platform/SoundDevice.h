#pragma once
// Stand-in for DirectSound: one effect channel (replaced by each sound, loop, volume in hundredths of a
// decibel, 0 = full) and four one-shot seat channels, on QSoundEffect. The output device is looked for
// when the first playable file is loaded; without one nothing loads. A file that is missing or not a WAV
// file cannot be loaded. Nothing is ever reported.
#include <QString>

namespace SoundDevice {

// Sound is wanted; the device itself is opened at the first sound.
void Open();
// Open and not found to lack a device.
bool IsOpen();
// Whether the audio system was asked for a device yet, and found none.
bool DeviceLookedFor();
bool NoDevice();

// Effect channel.
bool HasEffect();
void ReleaseEffect(); // stops and drops the current sound
bool LoadEffect(const QString& file);
void PlayEffect(bool loop);
void StopEffect(); // stops and rewinds
void SetEffectVolume(int hundredthsDb);

// Seat channels 0..3: replace the seat's sound, play once at the given volume.
bool PlaySeat(int seat, const QString& file, int hundredthsDb);

// What the channels hold (tests read it).
QString EffectFile();
bool EffectPlaying();
bool EffectLooping();
int EffectVolume();
QString SeatFile(int seat);

// Tests: a device that plays nothing but keeps the channels' state; deviceOk false = no device.
void InstallFake(bool deviceOk);
void UninstallFake();
// Drops every sound and closes the device (the next sound looks for one again).
void Reset();

} // namespace SoundDevice
