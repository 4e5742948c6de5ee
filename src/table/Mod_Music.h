#pragma once
// Music segment stop; no music segment is ever loaded, so it has nothing to stop.
namespace Mod_Music {
void StopMusic();
} // namespace Mod_Music
