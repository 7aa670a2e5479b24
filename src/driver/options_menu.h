// The options menu of the text screen and the two settings files HANDLE.DAT and WINDOW.DAT.
#pragma once

// Loads the speeds, shows the menu and handles it; returns after the player has been set up.
void runOptionsMenu();
