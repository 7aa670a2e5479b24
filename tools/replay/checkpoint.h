// A checkpoint of a replay: what a player could see, hear and find on the disk at a moment the
// game waits for a key, as text lines that a later replay must give again exactly.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/pace_internal.h"

// What the previous checkpoint saw, so that the next one tells only what came since.
struct CheckpointBasis {
    double time = 0;                           // virtual time
    std::size_t sounds = 0;                    // entries of the sound log
    std::size_t announcements = 0;             // entries of the announcement log
    uint64_t revision = 0;                     // writes to the screen model
    PaceCounts passes;                         // counting-loop passes
    std::map<std::string, std::string> files;  // the game folder's files and their bytes
};

// The whole screen (its mode and grid, the cursor, a digest of the picture shown, and each row
// as text with its colours), the digest of the operations drawn and sounded, what was announced
// to a player who cannot see the screen, the sounds, the
// passes and the files that changed since `basis`, which then moves on to now (and the
// operations' digest starts again). `title` is the block's first line.
std::string describeCheckpoint(const std::string& title, CheckpointBasis& basis);

// The files of the current directory and their bytes, without the game-folder lock.
std::map<std::string, std::string> gameFolderFiles();

// A 64-bit FNV-1a digest of the frame the monitor shows now (blinking text in its lit phase, no
// cursor).
uint64_t pictureDigest();
