// The floor the game's window figures are held against: the least a program with a window can
// do. It opens a plain window of the given size (floor_window <width> <height>), draws into its
// surface as the game does without a GPU, then sleeps in SDL_WaitEvent; each key repaints the
// whole window in another colour. Closing the window ends it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    // As the game: the surface goes to the display as it is, not through emulated OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("MARLOVINTA floor", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (window == nullptr) {
        std::fprintf(stderr, "floor_window: no window: %s\n", SDL_GetError());
        return 1;
    }
    int colour = 0;
    auto repaint = [&] {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return;
        const Uint8 level = colour % 2 == 0 ? 0x20 : 0xC0;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, level, level / 2, 0x40));
        SDL_UpdateWindowSurface(window);
    };
    repaint();
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_KEYDOWN) {
            ++colour;
            repaint();
        } else if (event.type == SDL_WINDOWEVENT &&
                   (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            repaint();
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
