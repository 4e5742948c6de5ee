#pragma once
// Bridge to the optional props plug-in.
#include "link/Frame.h"

#include <QString>
#include <cstdint>
#include <vector>

// Members of the plug-in that the table calls.
class PropDll {
  public:
    virtual ~PropDll() = default;
    virtual void Rec_MSG(Frame& frame) = 0;
    virtual bool ClearUser(int16_t seat) = 0;
    virtual void rec_state(int16_t kind, bool flag) = 0;
    virtual void InitShowEnd() = 0;
};

extern int16_t Prop_GameDllState; // 0 none, 1 ready, 2 ready with chests, -1 not in use
extern PropDll* PropDllObj;
extern int16_t PropScoreReady;
extern int16_t PropResetPending;
extern int16_t ChestPending;
extern std::vector<double> PropScore;
extern std::vector<QString> PropScoreName;
extern std::vector<QString> PropScoreLines;

namespace Mod_Prop {
void Prop_InitShowNext();
void Prop_Exit(int16_t& flag);
} // namespace Mod_Prop
