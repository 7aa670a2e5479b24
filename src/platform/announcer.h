// What the screen says, for a player who cannot see it: at every wait for a key the text that
// changed since the last announcement, in reading order, as plain English lines handed to the
// host (hostAnnounce). Built only from what the text services wrote; the game knows nothing of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The text services tell the announcer what they did (text_screen.cpp): a mode, a grid or a
// clear replaces the whole screen; a character written in graphics mode is kept in a grid of
// its own, since the pixels do not say which character they show.
void announcerScreenReplaced();
void announcerCharacterWritten(int row, int column, uint8_t code, uint8_t colour);
// Back to power-on: nothing written, nothing announced.
void resetAnnouncer();

// The game waits for a key (pollKey found none): announce what changed since the last time.
void announceAtWait();
// The player asked (F2): the whole screen as words, from the top.
void announceWholeScreen();
// The player asked (F3): the five windows and the bank.
void announceWindowsAndBank();

// The lines that announceAtWait would say now, and whether they begin a new screen; nothing is
// announced and nothing is marked as said.
struct Announcement {
    std::vector<std::string> lines;
    bool interrupt = false;  // a new screen, or the player asked: what is being said is stale
};
Announcement pendingAnnouncement();
Announcement wholeScreenAnnouncement();
Announcement windowsAndBankAnnouncement();

// The lines of an announcement as one text, a line each, as the hosts pass it on.
std::string joinedLines(const Announcement& announcement);
