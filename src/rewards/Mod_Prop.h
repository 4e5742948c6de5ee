#pragma once
// Bridge to the optional props plug-in: its state and the score information it hands to the sheet.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

extern int16_t Prop_GameDllState; // -1 starting, 0 none, 1 ready, 2 ready with treasure chests
// Filled by the plug-in's score fetch, by relative seat; may hold fewer than four entries.
extern QStringList PropScoreName;     // plug-in lines separated by "|", each ending in an 8-digit colour
extern std::vector<double> PropScore; // extra amount
extern QStringList PropScoreLines;

namespace Mod_Prop {
// Shuts the plug-in down (nothing while it is not loaded).
void Prop_Exit(int16_t flag);
} // namespace Mod_Prop
