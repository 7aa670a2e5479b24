// The window's picture from the 640 x 350 frame, on the processor: each frame pixel repeated to
// an integer multiple at least as large as the picture (nearest), then a linear step down to the
// picture's size. Per-column and per-row tables say which frame pixels and weights make each
// picture pixel, so that a change to part of the frame redraws only the picture pixels it
// reaches, with exactly the values a whole redraw would give.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen_model.h"

// A rectangle of pixels: of the frame, or of the picture.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where the frame differs from `before`: one rectangle for each band of text-row height that has
// a difference, as narrow as its differences. Empty when the frames are the same. Only the bands
// of `lookAt` are compared, for frames known to be the same in all the others.
std::vector<PixelRect> changedRects(const Frame& before, const Frame& after,
                                    const TextRows& lookAt = TextRows().set());
// The same bands, each split where its columns hold no difference for at least `gap` frame
// pixels: what changed over a screen drawn anew but partly the same (the dark between its
// panels) then leaves the unchanged stretches out.
std::vector<PixelRect> changedSpans(const Frame& before, const Frame& after,
                                    const TextRows& lookAt = TextRows().set(), int gap = 16);

class PictureScaler {
public:
    static constexpr int LARGEST_PRESCALE = 8;

    // Lays the tables out for a picture of this size (at least 1 x 1); what was drawn before
    // must be drawn again whole.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The frame of the last draw: what the picture shows, where it has been drawn since a resize.
    const Frame& drawnFrame() const { return drawnFrame_; }

    // Draws the whole picture of `frame` into `pixels` (0xAARRGGBB, rows `pitchPixels` apart).
    void drawWhole(const Frame& frame, uint32_t* pixels, int pitchPixels);
    // Draws again only the picture pixels that the frame's `changes` reach, where `frame` differs
    // from the frame of the last draw only inside `changes`. Returns the picture rectangles
    // drawn. Draws whole (and returns the whole picture) when nothing was drawn since a resize.
    std::vector<PixelRect> drawChanges(const Frame& frame, const std::vector<PixelRect>& changes,
                                       uint32_t* pixels, int pitchPixels);

private:
    // One picture column (or row): the two frame columns (rows) it takes, and the weight of the
    // second out of 256. `first == second` for a pixel of one frame pixel alone.
    struct Tap {
        int first;
        int second;
        uint32_t weight;
    };
    static std::vector<Tap> taps(int size, int frameSize);
    // The range of picture columns (rows) whose taps reach frame columns (rows) [begin, end).
    static std::pair<int, int> reach(const std::vector<Tap>& taps, int begin, int end);

    void scaleRows(const Frame& frame, int rowBegin, int rowEnd, int columnBegin, int columnEnd);
    void blendRows(int rowBegin, int rowEnd, int columnBegin, int columnEnd, uint32_t* pixels,
                   int pitchPixels, bool stream);

    int width_ = 0;
    int height_ = 0;
    bool drawn_ = false;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    // The columns again: each one's first frame column, and those that blend two.
    std::vector<uint16_t> firstColumns_;
    std::vector<int> blendedColumns_;
    // Every frame row scaled to the picture's width, kept between draws.
    std::vector<uint32_t> wideRows_;
    // The frame as last drawn, and which of its rows the draw under way changed.
    Frame drawnFrame_{};
    std::array<bool, SCREEN_HEIGHT> rowChanged_{};
    // A picture row blended from two of those, before it goes into the picture.
    std::vector<uint32_t> blendedRow_;
};
