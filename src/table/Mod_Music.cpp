#include "table/Mod_Music.h"

namespace Mod_Music {
void StopMusic() {}
} // namespace Mod_Music
