#include "table/Mod_Music.h"

#include "table/Mod_Sound.h"

namespace Mod_Music {
void StopMusic() {
    Mod_Sound::StopMusic();
}
} // namespace Mod_Music
