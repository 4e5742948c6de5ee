#pragma once
// The background music at shutdown.
namespace Mod_Music {
// Stops the music channel.
void StopMusic();
} // namespace Mod_Music
