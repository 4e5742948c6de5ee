#include "platform/SoundDevice.h"

#include "platform/SafeFile.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>
#include <memory>

namespace {

struct Channel {
    std::unique_ptr<QSoundEffect> effect; // null with the fake device
    QString file;
    bool loaded = false;
    bool playing = false;
    bool loop = false;
    int volume = 0;
};

bool g_fake = false;
bool g_fakeDeviceOk = true;
bool g_open = false; // Open() was called: sound is wanted
int g_device = -1;   // the output device: -1 not looked for yet, 0 none, 1 there
Channel g_effect;
Channel g_seat[4];

// A playable file: a regular file (a FIFO or device there is never opened in a way that waits),
// readable, and starts like a RIFF/WAVE file.
bool IsWavFile(const QString& file) {
    QByteArray head;
    return SafeFile::ReadHead(file, 12, &head) == SafeFile::Found::File && head.size() == 12 &&
           head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

float Linear(int hundredthsDb) {
    if (hundredthsDb > 0) hundredthsDb = 0;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

void Drop(Channel& c) {
    if (c.effect) c.effect->stop();
    c.effect.reset();
    c = Channel();
}

// The audio system is asked for its outputs only when the first sound is played: connecting to it costs
// the start a sound server round trip and a thread, for a table that may never make a sound.
bool HaveDevice() {
    if (g_device < 0) g_device = (g_fake ? g_fakeDeviceOk : !QMediaDevices::audioOutputs().isEmpty()) ? 1 : 0;
    return g_device == 1;
}

bool Load(Channel& c, const QString& file) {
    Drop(c);
    if (!g_open || !IsWavFile(file) || !HaveDevice()) return false;
    if (!g_fake) {
        c.effect = std::make_unique<QSoundEffect>();
        c.effect->setSource(QUrl::fromLocalFile(file));
    }
    c.file = file;
    c.loaded = true;
    return true;
}

void Play(Channel& c, bool loop) {
    if (!c.loaded) return;
    c.loop = loop;
    c.playing = true;
    if (c.effect) {
        c.effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
        c.effect->setVolume(Linear(c.volume));
        c.effect->play();
    }
}

void SetVolume(Channel& c, int hundredthsDb) {
    c.volume = hundredthsDb;
    if (c.effect) c.effect->setVolume(Linear(hundredthsDb));
}

} // namespace

namespace SoundDevice {

void Open() {
    g_open = true;
}

bool IsOpen() {
    return g_open && g_device != 0;
}

bool DeviceLookedFor() {
    return g_device >= 0;
}

bool NoDevice() {
    return g_device == 0;
}

bool HasEffect() {
    return g_effect.loaded;
}

void ReleaseEffect() {
    Drop(g_effect);
}

bool LoadEffect(const QString& file) {
    return Load(g_effect, file);
}

void PlayEffect(bool loop) {
    Play(g_effect, loop);
}

void StopEffect() {
    if (g_effect.effect) g_effect.effect->stop();
    g_effect.playing = false;
}

void SetEffectVolume(int hundredthsDb) {
    SetVolume(g_effect, hundredthsDb);
}

bool PlaySeat(int seat, const QString& file, int hundredthsDb) {
    if (seat < 0 || seat > 3) return false;
    Channel& c = g_seat[seat];
    if (!Load(c, file)) return false;
    c.volume = hundredthsDb;
    Play(c, false);
    return true;
}

QString EffectFile() {
    return g_effect.file;
}
bool EffectPlaying() {
    return g_effect.playing;
}
bool EffectLooping() {
    return g_effect.loop;
}
int EffectVolume() {
    return g_effect.volume;
}
QString SeatFile(int seat) {
    if (seat < 0 || seat > 3) return {};
    return g_seat[seat].file;
}

void InstallFake(bool deviceOk) {
    Reset();
    g_fake = true;
    g_fakeDeviceOk = deviceOk;
}

void UninstallFake() {
    Reset();
    g_fake = false;
}

void Reset() {
    Drop(g_effect);
    for (Channel& c : g_seat)
        Drop(c);
    g_open = false;
    g_device = -1;
}

} // namespace SoundDevice
