// The parts of the web host: the picture on the page's canvas (web_video.cpp), the keys
// (web_keys.cpp), the sound (web_audio.cpp) and what the game asks (web_prompt.cpp), joined into
// the host functions in web_host.cpp. The browser side of each is in web_runtime.js.
#pragma once

#include <string>
#include <string_view>

// Whether the canvas shows something other than what the screen model shows at `now`.
bool videoStale(double now);
// When the picture must change next by itself (a blink), or infinity.
double videoNextBlink(double now);
// Draws the screen model on the canvas.
void videoPresent(double now);

// What a key of the browser (KeyboardEvent.key) gives the game: the character codes the PC's
// keyboard would deliver, or "" for a key the game does not get.
std::string pcKeyCodes(std::string_view browserKey);

void audioSchedule(double start, double end, int frequency, double now);

// The game waits for a key: where the screen changed or a key was taken since the page last
// heard, the page reads what the game asks (webPromptText) and offers the keys that answer it.
void promptNoticeIfChanged();
