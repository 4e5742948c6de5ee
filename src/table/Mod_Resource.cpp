#include "table/Mod_Resource.h"

#include "dispatch/UserDetail.h"
#include "platform/ProgramFolder.h"

#include <QRegularExpression>

std::array<QString, 101> WavFile;
QString CommonPath;

namespace Mod_Resource {

void InitSoundPath() {
    static const char* const kFiles[6] = {"majiang.wav", "dapai.wav", "qupai.wav",
                                          "xipai.wav",   "zhise.wav", "tishi.wav"};
    const QString folder = ProgramFolder::Path();
    for (int i = 1; i <= 6; ++i)
        WavFile[i] = folder + QStringLiteral("/../common/music/") + QLatin1String(kFiles[i - 1]);
    CommonPath = folder + QStringLiteral("/../common/zomt/");
}

QString VoiceFileOf(const QString& voice1, const QString& voice2, int sex, int voiceSex,
                    const QString& suffix) {
    static const QRegularExpression kSuffix(QStringLiteral("^[0-9]{1,6}\\.wav$"));
    if (!kSuffix.match(suffix).hasMatch()) return {};
    const bool known1 = voice1 == QLatin1String("00") || voice1 == QLatin1String("27");
    const bool known2 = voice2.size() == 2 && voice2.at(1) == QLatin1Char('0') &&
                        voice2.at(0) >= QLatin1Char('1') && voice2.at(0) <= QLatin1Char('5');
    const QString v1 = known1 ? voice1 : QStringLiteral("00");
    const QString v2 = known2 ? voice2 : QStringLiteral("10");
    return CommonPath + QStringLiteral("v") + v1 + v2 + QString::number(sex & 0xFF) +
           QString::number(voiceSex & 0xFF) + suffix;
}

QString VoiceFile(int rel, const QString& suffix) {
    if (rel < 0 || rel > 3) return {};
    const DetailRec& d = Detail[rel];
    return VoiceFileOf(d.voice1, d.voice2, d.sex, d.voiceSex, suffix);
}

} // namespace Mod_Resource
