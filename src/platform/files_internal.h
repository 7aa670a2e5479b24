// The files service as the hosts use it when they claim the game folder, and the tests with it.
#pragma once

#include <string>

// Removes the temporary files that replaceFile left in `folder` when its process was killed
// before the rename: only names of its own making whose process is no longer running.
void removeStaleTemporaryFiles(const std::string& folder);
