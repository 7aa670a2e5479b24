// The picture scaler: integer arithmetic throughout, so that a pixel drawn again in a partial
// draw gets the very value of a whole draw.
#include "platform/picture_scaler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/frame_convert.h"

namespace {

// Changes are gathered in bands of one text row's height: a changed card window or a line of
// text is then one rectangle, and scattered changes do not merge into one large one.
constexpr int BAND_ROWS = TEXT_CELL_HEIGHT;
static_assert(BAND_ROWS * TEXT_ROWS == SCREEN_HEIGHT);

// Mixes two opaque pixels, `weight` / 256 of the second, red and blue together, rounded.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    if (a == b) return a;
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue =
        (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t green =
        (((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight + 0x008000u) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

// A draw of this many bytes or more goes around the processor's cache: it would not stay there
// for the display to take it, and would only push out the scaler's own rows. A smaller one is
// written through the cache, where the display finds it.
constexpr std::size_t STREAMED_DRAW_BYTES = std::size_t{8} << 20;

bool streamed(const std::vector<PixelRect>& rects) {
    std::size_t bytes = 0;
    for (const PixelRect& rect : rects)
        bytes += static_cast<std::size_t>(rect.width) * rect.height * sizeof(uint32_t);
    return bytes >= STREAMED_DRAW_BYTES;
}

// Copies picture pixels into the window's pixels, around the cache when `stream` is set.
void copyToPicture(uint32_t* out, const uint32_t* in, std::size_t count, bool stream) {
    if (!stream) {
        std::memcpy(out, in, count * sizeof(uint32_t));
        return;
    }
#if defined(__SSE2__)
    while (count > 0 && reinterpret_cast<uintptr_t>(out) % 16 != 0) {
        _mm_stream_si32(reinterpret_cast<int*>(out++), static_cast<int>(*in++));
        --count;
    }
    for (; count >= 4; count -= 4, in += 4, out += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(out),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    while (count > 0) {
        _mm_stream_si32(reinterpret_cast<int*>(out++), static_cast<int>(*in++));
        --count;
    }
#else
    std::memcpy(out, in, count * sizeof(uint32_t));
#endif
}

// Streamed pixels are all in memory before the picture goes to the display.
void pictureWritten(bool stream) {
#if defined(__SSE2__)
    if (stream) _mm_sfence();
#else
    (void)stream;
#endif
}

int prescale(int size, int frameSize) {
    return std::clamp((size + frameSize - 1) / frameSize, 1, PictureScaler::LARGEST_PRESCALE);
}

}  // namespace

std::vector<PixelRect> changedRects(const Frame& before, const Frame& after,
                                    const TextRows& lookAt) {
    std::vector<PixelRect> rects;
    for (int top = 0; top < SCREEN_HEIGHT; top += BAND_ROWS) {
        if (!lookAt.test(top / BAND_ROWS)) continue;
        const int bottom = std::min(top + BAND_ROWS, SCREEN_HEIGHT);
        int left = SCREEN_WIDTH, right = 0, first = -1, last = -1;
        for (int y = top; y < bottom; ++y) {
            const uint8_t* a = before.data() + y * SCREEN_WIDTH;
            const uint8_t* b = after.data() + y * SCREEN_WIDTH;
            if (std::memcmp(a, b, SCREEN_WIDTH) == 0) continue;
            int x0 = 0;
            while (a[x0] == b[x0]) ++x0;
            int x1 = SCREEN_WIDTH;
            while (a[x1 - 1] == b[x1 - 1]) --x1;
            left = std::min(left, x0);
            right = std::max(right, x1);
            if (first < 0) first = y;
            last = y;
        }
        if (first >= 0) rects.push_back({left, first, right - left, last + 1 - first});
    }
    return rects;
}

std::vector<PixelRect> changedSpans(const Frame& before, const Frame& after, const TextRows& lookAt,
                                    int gap) {
    std::vector<PixelRect> spans;
    gap = std::max(gap, 1);
    for (const PixelRect& band : changedRects(before, after, lookAt)) {
        // Which of the band's columns differ in any of its rows.
        std::array<bool, SCREEN_WIDTH> differs{};
        for (int y = band.y; y < band.y + band.height; ++y) {
            const uint8_t* a = before.data() + y * SCREEN_WIDTH;
            const uint8_t* b = after.data() + y * SCREEN_WIDTH;
            for (int x = band.x; x < band.x + band.width; ++x) differs[x] |= a[x] != b[x];
        }
        const int end = band.x + band.width;
        int x = band.x;
        while (x < end) {
            // The band's first and last columns differ, so every span ends at a differing one.
            const int left = x;
            int right = x + 1, unchanged = 0;
            for (x = right; x < end && unchanged < gap; ++x) {
                if (differs[x])
                    right = x + 1, unchanged = 0;
                else
                    ++unchanged;
            }
            spans.push_back({left, band.y, right - left, band.height});
            while (x < end && !differs[x]) ++x;
        }
    }
    return spans;
}

// Picture pixel i samples the pre-scaled line (frameSize x k pixels) at its centre,
// (i + 0.5) x k x frameSize / size - 0.5, between two pre-scaled pixels; each of those is a
// frame pixel.
std::vector<PictureScaler::Tap> PictureScaler::taps(int size, int frameSize) {
    const int k = prescale(size, frameSize);
    const int64_t wide = static_cast<int64_t>(frameSize) * k;
    std::vector<Tap> result(size);
    for (int i = 0; i < size; ++i) {
        // The sample position times 2 x size, as an integer.
        const int64_t position = std::max<int64_t>((2 * i + 1) * wide - size, 0);
        int64_t left = position / (2 * size);
        // The weight of the right-hand pixel, rounded to 1/256.
        int64_t weight = ((position % (2 * size)) * 256 + size) / (2 * size);
        if (weight == 256) ++left, weight = 0;
        const int64_t right = std::min(left + 1, wide - 1);
        left = std::min(left, wide - 1);
        Tap tap{static_cast<int>(left / k), static_cast<int>(right / k),
                static_cast<uint32_t>(weight)};
        if (tap.first == tap.second || weight == 0) tap.second = tap.first, tap.weight = 0;
        result[i] = tap;
    }
    return result;
}

std::pair<int, int> PictureScaler::reach(const std::vector<Tap>& taps, int begin, int end) {
    // Both frame indices grow with the picture index.
    auto first = std::partition_point(taps.begin(), taps.end(),
                                      [&](const Tap& tap) { return tap.second < begin; });
    auto last =
        std::partition_point(first, taps.end(), [&](const Tap& tap) { return tap.first < end; });
    return {static_cast<int>(first - taps.begin()), static_cast<int>(last - taps.begin())};
}

void PictureScaler::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    drawn_ = false;
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    columns_ = taps(width, SCREEN_WIDTH);
    rows_ = taps(height, SCREEN_HEIGHT);
    firstColumns_.resize(width);
    blendedColumns_.clear();
    for (int x = 0; x < width; ++x) {
        firstColumns_[x] = static_cast<uint16_t>(columns_[x].first);
        if (columns_[x].weight != 0) blendedColumns_.push_back(x);
    }
    wideRows_.assign(static_cast<std::size_t>(width) * SCREEN_HEIGHT, 0);
    blendedRow_.assign(width, 0);
}

void PictureScaler::scaleRows(const Frame& frame, int rowBegin, int rowEnd, int columnBegin,
                              int columnEnd) {
    if (columnBegin >= columnEnd) return;
    const auto firstBlended =
        std::lower_bound(blendedColumns_.begin(), blendedColumns_.end(), columnBegin);
    // The frame columns those picture columns take, as pixels.
    const int left = columns_[columnBegin].first, right = columns_[columnEnd - 1].second + 1;
    const std::size_t count = columnEnd - columnBegin;
    std::array<uint32_t, SCREEN_WIDTH> colours;
    bool aboveScaled = false;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const bool scaledBefore = std::exchange(aboveScaled, rowChanged_[y]);
        if (!rowChanged_[y]) continue;
        const uint8_t* in = frame.data() + y * SCREEN_WIDTH;
        uint32_t* out = wideRows_.data() + static_cast<std::size_t>(y) * width_;
        // A row like the one above it (most rows are) scales to the same pixels.
        if (scaledBefore && std::memcmp(in + left, in - SCREEN_WIDTH + left, right - left) == 0) {
            std::memcpy(out + columnBegin, out - width_ + columnBegin, count * sizeof(uint32_t));
            continue;
        }
        for (int x = left; x < right; ++x) colours[x] = OPAQUE_PALETTE[in[x] & 0x0F];
        for (int x = columnBegin; x < columnEnd; ++x) out[x] = colours[firstColumns_[x]];
        for (auto x = firstBlended; x != blendedColumns_.end() && *x < columnEnd; ++x) {
            const Tap& tap = columns_[*x];
            out[*x] = mix(colours[tap.first], colours[tap.second], tap.weight);
        }
    }
}

void PictureScaler::blendRows(int rowBegin, int rowEnd, int columnBegin, int columnEnd,
                              uint32_t* pixels, int pitchPixels, bool stream) {
    const std::size_t count = columnEnd - columnBegin;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const Tap& tap = rows_[y];
        if (!rowChanged_[tap.first] && (tap.weight == 0 || !rowChanged_[tap.second])) continue;
        const uint32_t* top = wideRows_.data() + static_cast<std::size_t>(tap.first) * width_;
        uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels;
        if (tap.weight == 0) {
            copyToPicture(out + columnBegin, top + columnBegin, count, stream);
            continue;
        }
        const uint32_t* bottom = wideRows_.data() + static_cast<std::size_t>(tap.second) * width_;
        // A streamed row is mixed in a row of its own first, to go out whole.
        uint32_t* mixed = stream ? blendedRow_.data() : out;
        // Neighbouring frame rows mostly agree: stretches where they do are copied.
        constexpr int STRETCH = 16;
        int x = columnBegin;
        for (; x + STRETCH <= columnEnd; x += STRETCH) {
            if (std::memcmp(top + x, bottom + x, STRETCH * sizeof(uint32_t)) == 0)
                std::memcpy(mixed + x, top + x, STRETCH * sizeof(uint32_t));
            else
                for (int i = x; i < x + STRETCH; ++i) mixed[i] = mix(top[i], bottom[i], tap.weight);
        }
        for (; x < columnEnd; ++x) mixed[x] = mix(top[x], bottom[x], tap.weight);
        if (stream) copyToPicture(out + columnBegin, mixed + columnBegin, count, true);
    }
    pictureWritten(stream);
}

void PictureScaler::drawWhole(const Frame& frame, uint32_t* pixels, int pitchPixels) {
    drawnFrame_ = frame;
    rowChanged_.fill(true);
    scaleRows(frame, 0, SCREEN_HEIGHT, 0, width_);
    blendRows(0, height_, 0, width_, pixels, pitchPixels, streamed({{0, 0, width_, height_}}));
    drawn_ = true;
}

std::vector<PixelRect> PictureScaler::drawChanges(const Frame& frame,
                                                  const std::vector<PixelRect>& changes,
                                                  uint32_t* pixels, int pitchPixels) {
    if (!drawn_) {
        drawWhole(frame, pixels, pitchPixels);
        return {{0, 0, width_, height_}};
    }
    // A change is a box around what differs: its rows that are the same as drawn are scaled
    // already, and the picture rows made of such rows alone are drawn already.
    rowChanged_.fill(false);
    for (const PixelRect& change : changes)
        for (int y = change.y; y < change.y + change.height; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * SCREEN_WIDTH + change.x;
            if (std::memcmp(&frame[at], &drawnFrame_[at], change.width) == 0) continue;
            std::memcpy(&drawnFrame_[at], &frame[at], change.width);
            rowChanged_[y] = true;
        }
    // Every changed frame row is scaled before any picture row is blended from it, since the
    // picture rows at a band's edge take one frame row of the next band.
    std::vector<PixelRect> drawn;
    for (const PixelRect& change : changes) {
        auto [left, right] = reach(columns_, change.x, change.x + change.width);
        scaleRows(frame, change.y, change.y + change.height, left, right);
        auto [top, bottom] = reach(rows_, change.y, change.y + change.height);
        if (left < right && top < bottom) drawn.push_back({left, top, right - left, bottom - top});
    }
    const bool stream = streamed(drawn);
    for (const PixelRect& rect : drawn)
        blendRows(rect.y, rect.y + rect.height, rect.x, rect.x + rect.width, pixels, pitchPixels,
                  stream);
    return drawn;
}
