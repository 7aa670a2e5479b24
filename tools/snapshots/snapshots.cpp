// Renders the screens of the game on the headless host and saves each one as a PNG, so that
// they can be looked at without running the game: snapshots <folder>.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/program_load.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/png_capture.h"
#include "snapshots.h"

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : "snapshots";
    std::filesystem::create_directories(folder);
    std::vector<Snapshot> snapshots;
    addPlatformSnapshots(snapshots);
    addMachineSnapshots(snapshots);
    addTextScreenSnapshots(snapshots);
    for (const Snapshot& snapshot : snapshots) {
        resetToProgramLoad();
        snapshot.draw();
        std::string path = (folder / (snapshot.name + ".png")).string();
        headless::savePng(path);
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
