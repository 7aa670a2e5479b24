// Reading an area of a window back from the X server, for the measuring programs that watch a
// window from outside.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

    // The area's pixels, row after row, 4 bytes each (the X server's 24- and 32-bit depths);
    // empty if the window is gone.
    std::vector<uint32_t> read() {
        if (image_ != nullptr)
            return XShmGetImage(display_, window_, image_, x_, y_, AllPlanes)
                       ? pixelsOf(image_)
                       : std::vector<uint32_t>{};
        XImage* image = XGetImage(display_, window_, x_, y_, width_, height_, AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        std::vector<uint32_t> pixels = pixelsOf(image);
        XDestroyImage(image);
        return pixels;
    }

    int width() const { return width_; }

private:
    std::vector<uint32_t> pixelsOf(const XImage* image) const {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * width_],
                        image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(width_) * sizeof(uint32_t));
        return pixels;
    }

    Display* display_;
    Window window_;
    int x_, y_, width_, height_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
};
