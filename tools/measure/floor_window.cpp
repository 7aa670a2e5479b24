// The floor the game's window figures are held against: the least a program with a window can
// do. It opens a plain window of the given size, draws into its surface as the game does without
// a GPU, then sleeps in SDL_WaitEvent. floor_window <width> <height> [x,y,width,height...]: each
// key changes the rectangles given (by default the whole window) to another colour and hands just
// those to the display, so that it does the same work as a program whose answer to a key changes
// them. Exposes and resizes repaint the whole window. Closing the window ends it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 960;
    std::vector<SDL_Rect> answer;
    for (int i = 3; i < argc; ++i) {
        SDL_Rect rect{};
        if (std::sscanf(argv[i], "%d,%d,%d,%d", &rect.x, &rect.y, &rect.w, &rect.h) != 4 ||
            rect.w <= 0 || rect.h <= 0) {
            std::fprintf(stderr, "floor_window: '%s' is not x,y,width,height\n", argv[i]);
            return 2;
        }
        answer.push_back(rect);
    }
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
    auto paint = [&](bool whole) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return;
        const Uint8 level = colour % 2 == 0 ? 0x20 : 0xC0;
        const Uint32 pixel = SDL_MapRGB(surface->format, level, level / 2, 0x40);
        if (whole || answer.empty()) {
            SDL_FillRect(surface, nullptr, pixel);
            SDL_UpdateWindowSurface(window);
            return;
        }
        for (const SDL_Rect& rect : answer) SDL_FillRect(surface, &rect, pixel);
        SDL_UpdateWindowSurfaceRects(window, answer.data(), static_cast<int>(answer.size()));
    };
    paint(true);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_KEYDOWN) {
            ++colour;
            paint(false);
        } else if (event.type == SDL_WINDOWEVENT &&
                   (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            paint(true);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
