// Snapshots of the machine screen.
#include "snapshots.h"

void addMachineSnapshots(std::vector<Snapshot>&) {}
