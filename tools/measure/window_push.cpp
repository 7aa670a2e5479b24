// What handing a whole window of pixels to the display costs by itself, without any drawing of
// the game: a plain window of the given size, its surface changed and shown again and again.
// Prints the wall time of one update in milliseconds. window_push <width> <height>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    // As the game: the surface goes to the display as it is, not through emulated OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("MARLOVINTA window push", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "no window surface: %s\n", SDL_GetError());
        return 1;
    }
    constexpr int FRAMES = 300;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < FRAMES; ++frame) {
        SDL_PumpEvents();
        std::memset(surface->pixels, frame & 0xFF,
                    static_cast<std::size_t>(surface->pitch) * surface->h);
        SDL_UpdateWindowSurface(window);
    }
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(end - start).count() / FRAMES);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
