// The parts of the SDL host: the window (sdl_video.cpp), what it remembers (sdl_window_memory.cpp),
// what it does on an X server itself (sdl_x11.cpp), the keys (sdl_keys.cpp) and the audio
// (sdl_audio.cpp), joined into the host functions in sdl_host.cpp.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/window_memory.h"

// From now on a hang-up (SIGHUP) ends the game as a closed window does, at its next look at the
// events; call it first, before anything can be written.
void hostCatchHangUp();

// Why a wait of the host for events ended.
enum class WakeCause { event, hangUp, timeOut };
// Sleeps until an event, a hang-up or `until` (hostNow() seconds), whichever comes first, and
// takes the events that came. Every wait of the host for a key sleeps here. `keyArrived` tells
// whether a key for the game arrived.
WakeCause hostSleepUntil(double until, bool& keyArrived);

// Before SDL starts: keeps the system libraries' noise off the terminal (sdl_quiet_start.cpp).
void quietStart();
// Why no window could be opened, naming the display that was asked for.
std::string noDisplayReason();
// Why SDL's video did not start: a video driver asked for that this SDL does not have (naming it
// and SDL's error), or else the display's reason.
std::string videoStartFailure();

// Opens the window at the largest 2x-or-better 4:3 size that fits the desktop, and what draws in
// it: a GPU's renderer, or else the window's surface. False (with the reason on stderr) when
// there is no display.
bool videoOpen();
void videoClose();
void videoToggleFullscreen();
// The window changed size or was uncovered: lay the picture out again and draw it anew.
void videoWindowChanged();
// The renderer lost its textures (a device reset): make them again.
void videoTexturesLost();
// Whether the picture on the window differs from what the screen model shows at `now`.
bool videoStale(double now);
// When the picture must change next by itself (a blink), or infinity.
double videoNextBlink(double now);
// Draws the screen model and shows it.
void videoPresent(double now);
double videoLastPresent();
// What draws the picture: "window-surface", or the name of the SDL renderer.
const char* videoDrawingName();
double videoFrameSeconds();
// The file descriptor of the window's connection to an X server, readable when the server has
// sent something; -1 for other displays.
int videoConnectionDescriptor();
// The file descriptor of the window's connection to an X server; -1 where it is not on X.
int x11ConnectionDescriptor(SDL_Window* window);
// Hands a small change of the window's surface to the X server without SDL's wait for the
// server's answer. False where SDL must present it: a larger change, a display other than X, a
// surface whose pixels the server's format does not match.
bool x11PresentSmall(SDL_Window* window, const SDL_Surface* surface, const SDL_Rect* rects,
                     int count);
// Before the window closes.
void x11PresentClose();

// The size and fullscreen choice the window opens with: as the last game left it (within this
// desktop), else `standard` in a window; MARLOVINTA_FULLSCREEN chooses fullscreen for this start.
WindowMemory windowOpening(SDL_Rect standard);
// The window is open: it gets the game's icon, and is remembered when the game ends.
void windowOpened(SDL_Window* window);
// The window is about to go fullscreen or back; `chosenByPlayer` for a toggle, which the next
// start remembers.
void windowFullscreenChanging(bool fullscreen, bool chosenByPlayer);
// Keeps the window's size and fullscreen choice for the next start (before the window closes).
void windowRemember();
// The pointer stays off the picture while fullscreen, and in a window from a key press until the
// mouse moves.
void pointerMoved();
void pointerKeyPressed();

// A key went down: keys for the game go to the type-ahead buffer; Alt+Enter and F11 toggle
// fullscreen. Returns true for a key the game receives.
bool keyPressed(const SDL_KeyboardEvent& key);
// Typed characters, as SDL_TEXTINPUT delivers them. Returns true if any reached the game.
bool textTyped(const char* utf8);

// Opens the audio device; without one the game stays silent and runs on unchanged.
void audioOpen();
void audioClose();
// Schedules a sound, opening the device again if it was closed.
void audioSchedule(double start, double end, int frequency);
// The game is waiting: after a second of silence the device closes until the next sound.
void audioRest(double now);
// When audioRest will close the device, or infinity if it is closed.
double audioNextRest();
