// The files service as the hosts use it when they claim the game folder, and the tests with it.
#pragma once

#include <string>
#include <vector>

// Removes the temporary files that replaceFile left in `folder` when its process was killed
// before the rename: only names of its own making whose process is no longer running.
void removeStaleTemporaryFiles(const std::string& folder);

// While `calls` is not null, replaceFile appends to it each system call that puts the new content
// in place, as it makes it: "create PATH", "write PATH BYTES", "fsync PATH", "rename FROM TO" and
// "fsync FOLDER". Only their order makes a replacement survive a power cut, and nothing but a
// power cut would show it otherwise. Null stops the recording.
void recordFileCalls(std::vector<std::string>* calls);
