#include "table/Mod_Resource.h"

std::array<QString, 101> WavFile;
QString CommonPath;

// Least form until the table's sound files land.
namespace Mod_Resource {
void InitSoundPath() {}
QString VoiceFile(int, const QString&) {
    return {};
}
QString VoiceFileOf(const QString&, const QString&, int, int, const QString&) {
    return {};
}
} // namespace Mod_Resource
