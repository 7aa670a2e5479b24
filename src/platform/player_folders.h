// The player's own folders for the game, outside the game folder: where the window's memory and
// the caches go, by the XDG rules.
#pragma once

#include <string>

// $<xdgHome>/marlovinta, or <home>/<homeDefault>/marlovinta when the XDG variable is unset, empty
// or relative; empty when there is no absolute home either. The arguments are the variables'
// values, null when unset: for the configuration folder, $XDG_CONFIG_HOME, $HOME and ".config".
std::string playerFolder(const char* xdgHome, const char* home, const char* homeDefault);

// Makes every missing folder of `folder`, each for the player alone. Returns whether the folder
// is there (errno says why not).
bool makePlayerFolders(const std::string& folder);

// Where the X library may keep the keyboard's compose table between starts, parsed, so that the
// window opens without reading the whole table again: the folder "compose" of the game's cache
// folder ($XDG_CACHE_HOME, $HOME). Empty where the player keeps such a cache already, in a folder
// of their choice (`chosen`, the value of XCOMPOSECACHE) or in ~/.compose-cache.
std::string composeCacheFolder(const char* chosen, const char* cacheHome, const char* home,
                               bool homeCacheExists);
