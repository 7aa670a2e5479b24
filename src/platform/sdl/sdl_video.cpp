// The window of the SDL host: the 640 x 350 picture shown at 4:3 as on an EGA monitor, sharp
// (an integer pre-scale with nearest pixels, then linear to the window), letterboxed. With a GPU
// the renderer scales; without one the game's own scaler draws into the window's surface and
// hands the display only what changed.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/display_phase.h"
#include "platform/frame_convert.h"
#include "platform/host.h"
#include "platform/picture_scaler.h"
#include "platform/screen_model.h"
#include "sdl_parts.h"

namespace {

// The picture is 4:3 whatever its pixels: 640 x 350 fills the monitor, so each pixel is 1.37
// times as tall as it is wide.
constexpr int ASPECT_WIDTH = 640;
constexpr int ASPECT_HEIGHT = 480;
// Room left on the desktop for the window's title bar; side frames are thin enough to ignore.
constexpr int TITLE_BAR_HEIGHT = 40;
constexpr int LARGEST_PRESCALE = PictureScaler::LARGEST_PRESCALE;

struct Video {
    SDL_Window* window = nullptr;
    // Drawing with a renderer (a GPU's, or one SDL was told to use).
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;      // 640 x 350, nearest
    SDL_Texture* prescaled = nullptr;  // an integer multiple of the frame, linear
    int prescaleX = 0;
    int prescaleY = 0;
    // Drawing on the processor into the window's surface.
    SDL_Surface* surface = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    PictureScaler scaler;
    // The picture in window pixels when the surface's are not 0xAARRGGBB, converted on the way.
    std::vector<uint32_t> staging;
    // The scaler's last frame, the one on the surface, is textFrame as it was last drawn.
    bool textFrameOnSurface = false;

    SDL_Rect picture{};  // where the picture goes in the window's pixels
    bool fullscreen = false;
    double frameSeconds = 1.0 / 60.0;
    double lastPresent = -1;
    std::optional<DisplayPhase> shown;  // what the window shows
    Frame textFrame{};
    uint64_t textRevision = UINT64_MAX;  // the screen's revision that textFrame was drawn from
};

Video video;

bool drawing() {
    return video.renderer || video.surface;
}

// The largest picture of 4:3 shape in the output, centred.
void fitPicture(int outputWidth, int outputHeight) {
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    int width = outputWidth;
    int height = width * ASPECT_HEIGHT / ASPECT_WIDTH;
    if (height > outputHeight) {
        height = outputHeight;
        width = height * ASPECT_WIDTH / ASPECT_HEIGHT;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    video.picture = {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The picture in the renderer's output, and the pre-scale that makes the frame at least as large
// as it.
void layOutRenderer() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(video.renderer, &outputWidth, &outputHeight);
    fitPicture(outputWidth, outputHeight);
    const int width = video.picture.w, height = video.picture.h;
    int prescaleX = std::clamp((width + SCREEN_WIDTH - 1) / SCREEN_WIDTH, 1, LARGEST_PRESCALE);
    int prescaleY = std::clamp((height + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT, 1, LARGEST_PRESCALE);
    if (!SDL_RenderTargetSupported(video.renderer)) return;
    if (video.prescaled && prescaleX == video.prescaleX && prescaleY == video.prescaleY) return;
    if (video.prescaled) SDL_DestroyTexture(video.prescaled);
    video.prescaled =
        SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          SCREEN_WIDTH * prescaleX, SCREEN_HEIGHT * prescaleY);
    if (video.prescaled) SDL_SetTextureScaleMode(video.prescaled, SDL_ScaleModeLinear);
    video.prescaleX = prescaleX;
    video.prescaleY = prescaleY;
}

// The largest 2x-or-better 4:3 window that fits the usable desktop; on a small desktop, the
// largest 4:3 window that fits.
SDL_Rect startingSize() {
    SDL_Rect usable{0, 0, 2 * ASPECT_WIDTH, 2 * ASPECT_HEIGHT + TITLE_BAR_HEIGHT};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int roomWidth = std::max(usable.w, ASPECT_WIDTH);
    int roomHeight = std::max(usable.h - TITLE_BAR_HEIGHT, ASPECT_HEIGHT);
    int scale = std::min(roomWidth / ASPECT_WIDTH, roomHeight / ASPECT_HEIGHT);
    if (scale >= 2) return {0, 0, ASPECT_WIDTH * scale, ASPECT_HEIGHT * scale};
    int width = std::min(roomWidth, roomHeight * ASPECT_WIDTH / ASPECT_HEIGHT);
    return {0, 0, width, width * ASPECT_HEIGHT / ASPECT_WIDTH};
}

// Whether the renderer draws with OpenGL emulated on the processor (no graphics card, or a
// virtual display). SDL's own software renderer does the same work for much less.
bool emulatedOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    std::string name = info.name ? info.name : "";
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const unsigned char* text = getString(GL_RENDERER_NAME);
    std::string rendererName = text ? reinterpret_cast<const char*>(text) : "";
    for (const char* emulator : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (rendererName.find(emulator) != std::string::npos) return true;
    return false;
}

// Whether the machine has a graphics device that OpenGL could draw with. Without one, OpenGL can
// only be emulated on the processor, and merely trying it loads a code generator of tens of
// megabytes; the software renderer is then the better choice from the start.
bool graphicsDevicePresent() {
    for (const char* device : {"/dev/dri", "/dev/nvidiactl"})
        if (access(device, F_OK) == 0) return true;
    return false;
}

void setFullscreen(bool fullscreen, bool chosenByPlayer) {
    windowFullscreenChanging(fullscreen, chosenByPlayer);
    video.fullscreen = fullscreen;
    SDL_SetWindowFullscreen(video.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    videoWindowChanged();
}

SDL_Texture* makeFrameTexture() {
    SDL_Texture* texture =
        SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          SCREEN_WIDTH, SCREEN_HEIGHT);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

// A GPU's renderer, or the one SDL_RENDER_DRIVER names; never OpenGL emulated on the processor
// unless it was asked for.
void openRenderer(bool chosen) {
    video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED);
    if (video.renderer && !chosen && emulatedOpenGl(video.renderer)) {
        SDL_DestroyRenderer(video.renderer);
        video.renderer = nullptr;
    }
    if (chosen && !video.renderer) video.renderer = SDL_CreateRenderer(video.window, -1, 0);
    if (!video.renderer) return;
    video.frame = makeFrameTexture();
    if (!video.frame) {
        SDL_DestroyRenderer(video.renderer);
        video.renderer = nullptr;
    }
}

// Whether the surface's pixels are the scaler's own 0xAARRGGBB (alpha ignored or opaque).
bool surfaceTakesScalerPixels(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The window's surface at the window's present size, and the picture laid out in it. After a
// resize SDL gives a new surface, so it is asked for again before every present.
bool takeSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(video.window);
    if (!surface) return false;
    const bool changed = surface != video.surface || surface->w != video.surfaceWidth ||
                         surface->h != video.surfaceHeight;
    video.surface = surface;
    if (changed) {
        video.surfaceWidth = surface->w;
        video.surfaceHeight = surface->h;
        fitPicture(surface->w, surface->h);
        video.scaler.resize(video.picture.w, video.picture.h);
        video.shown.reset();
    }
    if (surfaceTakesScalerPixels(surface))
        video.staging.clear();
    else
        video.staging.resize(static_cast<std::size_t>(video.picture.w) * video.picture.h);
    return true;
}

// Where the scaler draws: straight into the surface, or into the staging picture.
uint32_t* scalerTarget(int& pitchPixels) {
    if (!video.staging.empty()) {
        pitchPixels = video.picture.w;
        return video.staging.data();
    }
    pitchPixels = video.surface->pitch / 4;
    return static_cast<uint32_t*>(video.surface->pixels) +
           static_cast<std::ptrdiff_t>(video.picture.y) * pitchPixels + video.picture.x;
}

// Converts a rectangle of the staging picture into the surface's own pixels.
void convertStaging(const PixelRect& rect) {
    const std::size_t from = static_cast<std::size_t>(rect.y) * video.picture.w + rect.x;
    auto* to = static_cast<uint8_t*>(video.surface->pixels) +
               static_cast<std::ptrdiff_t>(video.picture.y + rect.y) * video.surface->pitch +
               static_cast<std::ptrdiff_t>(video.picture.x + rect.x) *
                   video.surface->format->BytesPerPixel;
    SDL_ConvertPixels(rect.width, rect.height, SDL_PIXELFORMAT_ARGB8888, &video.staging[from],
                      video.picture.w * 4, video.surface->format->format, to, video.surface->pitch);
}

// Blackens the window's surface around the picture: the bars beside or above and below it.
void fillAroundPicture() {
    const SDL_Rect& p = video.picture;
    const int w = video.surface->w, h = video.surface->h;
    const SDL_Rect bars[] = {{0, 0, w, p.y},
                             {0, p.y + p.h, w, h - p.y - p.h},
                             {0, p.y, p.x, p.h},
                             {p.x + p.w, p.y, w - p.x - p.w, p.h}};
    const Uint32 black = SDL_MapRGB(video.surface->format, 0, 0, 0);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(video.surface, &bar, black);
}

// The whole window after a resize, an expose or a change of mode; otherwise only the picture
// rectangles the frame's changes reach.
void presentToSurface(const Frame& frame, const TextRows& changedRows) {
    video.textFrameOnSurface = false;
    if (!takeSurface()) return;
    int pitch = 0;
    uint32_t* target = scalerTarget(pitch);
    if (!video.shown) {
        fillAroundPicture();
        video.scaler.drawWhole(frame, target, pitch);
        if (!video.staging.empty()) convertStaging({0, 0, video.picture.w, video.picture.h});
        SDL_UpdateWindowSurface(video.window);
    } else {
        const std::vector<PixelRect> changes =
            changedSpans(video.scaler.drawnFrame(), frame, changedRows);
        std::vector<SDL_Rect> windowRects;
        for (const PixelRect& rect : video.scaler.drawChanges(frame, changes, target, pitch)) {
            if (!video.staging.empty()) convertStaging(rect);
            windowRects.push_back(
                {video.picture.x + rect.x, video.picture.y + rect.y, rect.width, rect.height});
        }
        const int count = static_cast<int>(windowRects.size());
        if (count > 0 && !x11PresentSmall(video.window, video.surface, windowRects.data(), count))
            SDL_UpdateWindowSurfaceRects(video.window, windowRects.data(), count);
    }
    video.textFrameOnSurface = &frame == &video.textFrame;
}

void presentWithRenderer(const Frame& frame) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(video.frame, nullptr, &pixels, &pitch) == 0) {
        convertFrame(frame, static_cast<uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(video.frame);
    }
    SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, 255);
    bool prescaled = video.prescaled && SDL_SetRenderTarget(video.renderer, video.prescaled) == 0;
    if (prescaled) {
        SDL_RenderCopy(video.renderer, video.frame, nullptr, nullptr);
        SDL_SetRenderTarget(video.renderer, nullptr);
    }
    SDL_RenderClear(video.renderer);
    SDL_RenderCopy(video.renderer, prescaled ? video.prescaled : video.frame, nullptr,
                   &video.picture);
    SDL_RenderPresent(video.renderer);
}

}  // namespace

bool videoOpen() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "MARLOVINTA: %s\n", videoStartFailure().c_str());
        return false;
    }
    // With no display SDL falls back to drawing nowhere; a game nobody can see would only
    // wait for keys forever. Asked for by name, those drivers are fine.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "MARLOVINTA: %s\n", noDisplayReason().c_str());
        return false;
    }
    const WindowMemory opening = windowOpening(startingSize());
    video.window = SDL_CreateWindow("MARLOVINTA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    opening.width, opening.height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!video.window) {
        std::fprintf(stderr, "MARLOVINTA: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(video.window, ASPECT_WIDTH / 2, ASPECT_HEIGHT / 2);
    // No vsync: a present must never hold up the game's short pauses; the host paces its
    // presents to the display's rate itself.
    // The window's surface (ours, or that of SDL's software renderer) goes to the display as it
    // is: SDL would otherwise hand it to OpenGL, emulated on the processor, for far more work.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool chosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    if (chosen || graphicsDevicePresent()) openRenderer(chosen);
    if (!video.renderer) {
        if (!takeSurface()) {
            std::fprintf(stderr, "MARLOVINTA: cannot draw in the window: %s\n", SDL_GetError());
            return false;
        }
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(video.window), &mode) == 0 &&
        mode.refresh_rate > 0)
        video.frameSeconds = 1.0 / mode.refresh_rate;
    if (video.renderer) layOutRenderer();
    // Only now: making the renderer may have made the window anew.
    windowOpened(video.window);
    if (opening.fullscreen) setFullscreen(true, false);
    return true;
}

void videoClose() {
    if (video.prescaled) SDL_DestroyTexture(video.prescaled);
    if (video.frame) SDL_DestroyTexture(video.frame);
    if (video.renderer) SDL_DestroyRenderer(video.renderer);
    x11PresentClose();
    if (video.window) SDL_DestroyWindow(video.window);
    video = Video{};
}

void videoToggleFullscreen() {
    if (video.window) setFullscreen(!video.fullscreen, true);
}

void videoWindowChanged() {
    if (!drawing()) return;
    if (video.renderer) layOutRenderer();
    video.shown.reset();
}

void videoTexturesLost() {
    if (!video.renderer) return;
    if (video.prescaled) SDL_DestroyTexture(video.prescaled);
    video.prescaled = nullptr;
    if (video.frame) SDL_DestroyTexture(video.frame);
    video.frame = makeFrameTexture();
    videoWindowChanged();
}

bool videoStale(double now) {
    return drawing() && video.shown != displayPhase(screen(), now);
}

double videoNextBlink(double now) {
    if (!drawing()) return std::numeric_limits<double>::infinity();
    return nextPhaseChange(screen(), now);
}

void videoPresent(double now) {
    if (!drawing() || (video.renderer && !video.frame)) return;
    const ScreenModel& model = screen();
    const DisplayPhase want = displayPhase(model, now);
    const Frame* frame = &model.pixels;
    TextRows changedRows = TextRows().set();
    if (model.mode == ScreenMode::TEXT_80x25) {
        // A blink or the cursor's phase alone changes only their cells, and where the surface
        // shows the text frame as it was, only their rows need comparing.
        if (video.textRevision == model.revision) {
            const TextRows drawn =
                renderTextPhases(model, want.blinkOn, want.cursorOn, video.textFrame);
            if (video.textFrameOnSurface) changedRows = drawn;
        } else {
            renderTextMode(model, want.blinkOn, want.cursorOn, video.textFrame);
        }
        video.textRevision = model.revision;
        frame = &video.textFrame;
    }
    if (video.renderer)
        presentWithRenderer(*frame);
    else
        presentToSurface(*frame, changedRows);
    video.shown = want;
    video.lastPresent = now;
}

int videoConnectionDescriptor() {
    return video.window ? x11ConnectionDescriptor(video.window) : -1;
}

const char* videoDrawingName() {
    if (!video.renderer) return video.surface ? "window-surface" : "none";
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(video.renderer, &info) == 0 && info.name ? info.name : "renderer";
}

double videoLastPresent() {
    return video.lastPresent;
}
double videoFrameSeconds() {
    return video.frameSeconds;
}
