// Whether the game was started by its launcher, which prepares the game folder (the shipped files
// where one is missing) and starts the game in it.
#pragma once

// The launcher says so in MARLOVINTA_LAUNCHED=1; a game started by hand has no such variable.
bool startedByLauncher();
