// A small client of speech-dispatcher: SSIP, its plain-text protocol, over its Unix socket. The
// game's thread only queues what to say; a thread of its own talks to the server, so a slow or
// vanished server never holds up the game. Failures are said once on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The server's socket as speech-dispatcher's own clients find it: SPEECHD_ADDRESS
// ("unix_socket:PATH"), else $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock, else the same
// below the cache folder. "" with `why` set when the address names no Unix socket.
std::string speechDispatcherSocket(std::string* why = nullptr);

// Starts talking to the server at `socketPath` (connecting in the background). A second call
// while running does nothing.
void speechStart(const std::string& socketPath);
// Queues `text` (UTF-8, a line each) to be spoken; `interrupt` cancels what is still being said
// first. Never waits: with the queue full the oldest waiting text goes.
void speechSay(std::string_view text, bool interrupt);
// Says what is queued (within a bounded time), then closes the connection and ends the thread.
void speechStop();
// Whether the connection failed or was lost (and said so on standard error).
bool speechFailed();

// The body of a SPEAK command: control characters as blanks, each line ended by CR LF, a line
// starting with "." given another, and the lone "." that ends it.
std::string ssipSpeakBody(std::string_view text);

// How many texts wait at most for the server.
constexpr std::size_t SPEECH_QUEUE_LIMIT = 16;
