// Whole small files in the game folder: read with a bound, replaced atomically, and never a pipe,
// a device, a folder or a socket in their place. Every failure is a run-time error with its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Most bytes a file is read for; the game's files are one short line, and anything longer is
// either hand-made or not a file of the game.
constexpr std::size_t READ_FILE_LIMIT = 64 * 1024;

// The first READ_FILE_LIMIT bytes of a file (all of it when shorter). A missing file is error 53,
// a missing folder 76, anything but a plain file (pipe, device, folder, socket) 75; the opening
// never waits.
std::string readSmallFile(const std::string& fileName);

// Makes `fileName` hold exactly `bytes`: they go to a temporary file in the same folder, flushed
// to the disk and then renamed over the old one, so the old content stays whole until the new one
// is complete. A link is followed and stays a link; a target that is not a plain file is error 75
// and is never opened for writing.
void replaceFile(const std::string& fileName, std::string_view bytes);

// The file's name with the current folder in front, for a message that must say where it was
// looked for; an absolute name, an empty one or one in a folder that cannot be told stays as it is.
std::string fullFileName(const std::string& fileName);

// What a failed operation was working on, where the error number depends on it.
enum class FileRole { file, folder };

// The game's error number for a failed file operation (an errno value): 53 file not found,
// 76 path not found, 61 disk full, 70 permission denied, 75 path or file access error, 57 device
// error, 67 too many files, ...
int16_t fileErrorNumber(int errnoValue, FileRole role);
