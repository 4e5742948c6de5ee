#pragma once
// Sound files and the voice folder.
#include <QString>
#include <array>

// Sound files: 1 background, 2 discard, 3 deal/draw, 4 wall, 5 dice, 6 countdown alert.
extern std::array<QString, 101> WavFile;
// Folder of the voice files, ending in a separator.
extern QString CommonPath;

namespace Mod_Resource {

void InitSoundPath();
// Voice file of relative seat rel: CommonPath + "v" + voice1 + voice2 + sex + voiceSex + suffix. The codes
// come from the server: only the known ones are used ("00"/"27", "10".."50"), anything else gives the
// default pack "00" "10". A suffix that is not a plain file-name tail gives an empty name.
QString VoiceFile(int rel, const QString& suffix);
// The same from the four fields.
QString VoiceFileOf(const QString& voice1, const QString& voice2, int sex, int voiceSex,
                    const QString& suffix);

} // namespace Mod_Resource
