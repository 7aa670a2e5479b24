// One game folder, one running game: the claim each host makes on the current directory before
// the game starts, and the clearing of what a killed run left there.
#pragma once

#include <string>

// What a second copy started in the same folder says, on standard error and in a message box.
constexpr const char* ALREADY_RUNNING_TEXT = "MARLOVINTA is already running in this folder";
// What a copy says where the folder's file system takes no locks; it plays on unguarded.
constexpr const char* NO_LOCK_TEXT =
    "marlovinta: this folder cannot be locked, so nothing stops a second copy from sharing it";
// The lock file in the game folder; it holds nothing, only its lock counts.
constexpr const char* LOCK_FILE_NAME = ".marlovinta.lock";

enum class FolderClaim {
    claimed,         // this run holds the folder until it ends, however it ends
    alreadyRunning,  // another running copy holds it: start nothing, touch no other file
    blocked,         // something other than a lockable plain file has the lock's name: start
                     // nothing, touch no other file (lockBlockedText says what and what to do)
    unguarded,       // no lock can be had here (a file system without locks): play as ever
};

// Takes an exclusive lock on LOCK_FILE_NAME in the current directory for the rest of the run (the
// kernel gives it back when the process ends, also when it is killed), then removes the temporary
// files that killed writers left. Never waits for the lock, never follows a symbolic link and
// never opens a pipe, device or socket in the lock's place.
FolderClaim claimGameFolder();

// After a blocked claim, the one line the player reads on standard error and in a message box:
// the entry by its full name, what it is, and what to do about it.
std::string lockBlockedText();
