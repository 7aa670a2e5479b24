// Counts the pictures a window shows, from outside the program: picture_changes <window id>
// <seconds> <x,y,width,height>... reads each area of the window back over and over for that long
// and counts, for each, how many times it showed a picture that differs from the one before and
// stayed for at least two readings in a row (so that a present caught halfway, between its
// rectangles, is not counted). Prints one line per area, in the order given: the count, then the
// milliseconds from the start at which each of those pictures was first seen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The pixels of one area, read back through memory shared with the server where it offers that:
// a reading then takes a fraction of a millisecond instead of several, and pictures that last a
// display frame are each read more than twice.
class AreaReader {
public:
    AreaReader(Display* display, Window window, int x, int y, int width, int height)
        : display_(display), window_(window), x_(x), y_(y), width_(width), height_(height) {
        XWindowAttributes attributes{};
        if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &attributes))
            return;
        image_ = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr,
                                 &segment_, width, height);
        if (image_ == nullptr) return;
        segment_.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height,
                   IPC_CREAT | 0600);
        if (segment_.shmid >= 0) {
            segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
            // Gone once both sides have let go of it, however this program ends.
            shmctl(segment_.shmid, IPC_RMID, nullptr);
        }
        if (segment_.shmid < 0 || segment_.shmaddr == reinterpret_cast<char*>(-1) ||
            !XShmAttach(display, &segment_)) {
            if (segment_.shmid >= 0 && segment_.shmaddr != reinterpret_cast<char*>(-1))
                shmdt(segment_.shmaddr);
            image_->data = nullptr;
            XDestroyImage(image_);
            image_ = nullptr;
        }
    }
    AreaReader(const AreaReader&) = delete;
    AreaReader& operator=(const AreaReader&) = delete;
    ~AreaReader() {
        if (image_ == nullptr) return;
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        shmdt(segment_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
    }

    std::vector<char> read() {
        if (image_ != nullptr) {
            if (!XShmGetImage(display_, window_, image_, x_, y_, AllPlanes)) return {};
            return {image_->data,
                    image_->data + static_cast<std::size_t>(image_->bytes_per_line) * height_};
        }
        XImage* image = XGetImage(display_, window_, x_, y_, width_, height_, AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        std::vector<char> pixels(
            image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * height_);
        XDestroyImage(image);
        return pixels;
    }

private:
    Display* display_;
    Window window_;
    int x_, y_, width_, height_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
};

struct Area {
    int x, y, width, height;
    std::vector<char> shown;      // the picture last counted
    std::vector<char> candidate;  // a new picture seen once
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
            std::vector<char> now = readers[i]->read();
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
