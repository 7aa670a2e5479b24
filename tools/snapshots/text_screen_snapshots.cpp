// Snapshots of the text-mode screens.
#include "snapshots.h"

void addTextScreenSnapshots(std::vector<Snapshot>&) {}
