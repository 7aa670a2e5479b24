// The seam between the game and the machine it runs on. The platform services call these
// functions; exactly one host (sdl/ for the game, headless/ for tests and tools) is linked in.
#pragma once

#include <string_view>

// Start the host: open the window and the audio (SDL), or reset the virtual machine (headless).
void hostStart();

// Close the window and the audio. Safe to call more than once.
void hostStop();

// The program ended with the fatal error report on the screen: keep it visible until the player
// presses a key or closes the window (returns at once where nobody is watching).
void hostHoldFinalScreen();

// Show the screen model now if it changed since the last present.
void hostPresent();

// Move key presses that have arrived into the type-ahead buffer (keyboard.h), without waiting.
void hostPumpInput();

// The game looked at the events and found the type-ahead buffer empty: wait a little for a key
// (about one display frame, longer once the game has polled for a while; a key ends the wait at
// once), presenting meanwhile, so that a polling loop costs next to no CPU.
void hostIdle();

// Monotonic time in seconds since the host started (virtual on the headless host).
double hostNow();

// Wait until hostNow() reaches `when`, presenting frames and taking key presses meanwhile.
void hostWaitUntil(double when);

// Local time of day in seconds since midnight, with fractions.
double hostTimeOfDay();

// Sound the speaker at `frequency` Hz from `start` to `end` (hostNow() seconds). Sounds arrive in
// the order played and never overlap; between them the speaker is silent.
void hostScheduleSound(double start, double end, int frequency);

// Say `text` (plain text, a line per phrase, UTF-8) to a player who cannot see the screen;
// `interrupt`: a new screen came, so what is still being said of the old one may stop. Never
// waits: a host that cannot say it now drops it.
void hostAnnounce(std::string_view text, bool interrupt);
