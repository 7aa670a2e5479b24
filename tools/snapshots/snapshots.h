// The screens that the snapshot tool renders, gathered from each area of the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct Snapshot {
    std::string name;            // file name without ".png"
    std::function<void()> draw;  // runs on a freshly reset headless machine
};

void addPlatformSnapshots(std::vector<Snapshot>& snapshots);
void addMachineSnapshots(std::vector<Snapshot>& snapshots);
void addTextScreenSnapshots(std::vector<Snapshot>& snapshots);
