// Least forms of neighbours' routines that the dispatcher calls before their own code is built.
#include "rewards/Mod_Prop.h"

namespace Mod_Prop {
// No plug-in can be loaded yet: it is not in use at this table.
bool InitGameDll() {
    Prop_GameDllState = -1;
    return false;
}
} // namespace Mod_Prop
