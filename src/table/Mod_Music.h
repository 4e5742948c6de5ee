#pragma once
// The background music at shutdown.
namespace Mod_Music {
// Stops the background sound (it plays on the effect channel).
void StopMusic();
} // namespace Mod_Music
