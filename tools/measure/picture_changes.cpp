// Counts the pictures a window shows, from outside the program: picture_changes <window id>
// <seconds> <x,y,width,height>... reads each area of the window back over and over for that long
// and counts, for each, how many times it showed a picture that differs from the one before and
// stayed for at least two readings in a row (so that a present caught halfway, between its
// rectangles, is not counted). Prints one line per area, in the order given: the count, then the
// milliseconds from the start at which each of those pictures was first seen.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "area_reader.h"

namespace {

struct Area {
    int x, y, width, height;
    std::vector<uint32_t> shown;      // the picture last counted
    std::vector<uint32_t> candidate;  // a new picture seen once
    double candidateSince = 0;
    std::vector<double> shownAt;  // when each counted picture was first seen, in seconds
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: picture_changes <window id> <seconds> <x,y,width,height>...\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::atof(argv[2]);
    std::vector<Area> areas;
    for (int i = 3; i < argc; ++i) {
        Area area{};
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &area.x, &area.y, &area.width, &area.height) != 4)
            return 2;
        areas.push_back(area);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "picture_changes: cannot open the display\n");
        return 1;
    }
    std::vector<std::unique_ptr<AreaReader>> readers;
    for (Area& area : areas) {
        readers.push_back(
            std::make_unique<AreaReader>(display, window, area.x, area.y, area.width, area.height));
        area.shown = readers.back()->read();
    }
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           seconds) {
        for (std::size_t i = 0; i < areas.size(); ++i) {
            Area& area = areas[i];
            std::vector<uint32_t> now = readers[i]->read();
            const double at =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (now == area.shown) {
                area.candidate.clear();
            } else if (now == area.candidate) {
                area.shownAt.push_back(area.candidateSince);
                area.shown = std::move(now);
                area.candidate.clear();
            } else {
                area.candidate = std::move(now);
                area.candidateSince = at;
            }
        }
    }
    for (const Area& area : areas) {
        std::printf("%zu", area.shownAt.size());
        for (double at : area.shownAt) std::printf(" %.1f", at * 1000);
        std::printf("\n");
    }
    readers.clear();
    XCloseDisplay(display);
    return 0;
}
