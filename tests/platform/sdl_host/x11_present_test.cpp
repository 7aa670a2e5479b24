// A small change of the window's surface handed to the X server straight reaches the window
// pixel for pixel; a large one is left to SDL. Only on an X display (run_e2e runs these tests on
// one); under ctest's dummy video driver there is no server to hand anything to.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/host.h"
#include "scratch_home.h"
#include "sdl_parts.h"

#if defined(WAKE_TEST_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// After the X library, which it includes itself.
#include <SDL_syswm.h>
#endif

namespace {

#if defined(WAKE_TEST_X11)

// A scratch home for the window's memory, and the host started in it; stopped and removed at
// the end.
class X11PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = useScratchHome("sdl-host-present");
        ASSERT_FALSE(home.empty());
        hostStart();
        started = true;
        window = SDL_GetWindowFromID(1);
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!window || !driver || std::string(driver) != "x11" ||
            SDL_strcmp(videoDrawingName(), "window-surface") != 0)
            GTEST_SKIP() << "the window's surface is not on an X display";
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
        display = info.info.x11.display;
        xWindow = info.info.x11.window;
        hostPresent();
        surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
    }
    void TearDown() override {
        if (started) hostStop();
        std::error_code ignored;
        if (!home.empty()) std::filesystem::remove_all(home, ignored);
    }

    uint32_t& surfacePixel(int x, int y) {
        return static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }

    std::filesystem::path home;
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    Display* display = nullptr;
    ::Window xWindow = 0;
};

TEST_F(X11PresentTest, ASmallChangeReachesTheWindowPixelForPixel) {
    // Two rectangles of a pattern that no two neighbouring pixels share.
    const SDL_Rect rects[] = {{5, 7, 40, 30}, {100, 60, 17, 23}};
    for (const SDL_Rect& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                surfacePixel(x, y) =
                    (static_cast<uint32_t>(x) * 0x0B0503u + static_cast<uint32_t>(y) * 0x030D07u) &
                    0xFFFFFFu;
    ASSERT_TRUE(x11PresentSmall(window, surface, rects, 2));
    // On the game's own connection, so the server has taken the change before it answers.
    for (const SDL_Rect& r : rects) {
        XImage* image = XGetImage(display, xWindow, r.x, r.y, static_cast<unsigned>(r.w),
                                  static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        int wrong = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                if ((XGetPixel(image, x, y) & 0xFFFFFFu) !=
                    (surfacePixel(r.x + x, r.y + y) & 0xFFFFFFu))
                    ++wrong;
        XDestroyImage(image);
        EXPECT_EQ(wrong, 0) << "pixels differ in the rectangle at " << r.x << "," << r.y;
    }
}

TEST_F(X11PresentTest, ALargeChangeIsLeftToSdl) {
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    EXPECT_FALSE(x11PresentSmall(window, surface, &whole, 1));
}

#endif

}  // namespace
