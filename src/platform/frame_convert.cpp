// The palette lookup from colour numbers to window pixels.
#include "platform/frame_convert.h"

void convertFrame(const std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& frame, uint32_t* pixels,
                  int pitchPixels) {
    const uint8_t* in = frame.data();
    for (int y = 0; y < SCREEN_HEIGHT; ++y, in += SCREEN_WIDTH, pixels += pitchPixels)
        for (int x = 0; x < SCREEN_WIDTH; ++x) pixels[x] = OPAQUE_PALETTE[in[x] & 0x0F];
}
