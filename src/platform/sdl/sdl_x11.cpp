// What the SDL host does on an X server itself: it finds the window's connection, which it waits
// on, and hands small changes of the window's surface to the server as plain PutImage requests.
//
// SDL ends every present of a window's surface with a round trip to the X server (it waits for
// the server's answer before it returns). For a change of a few thousand pixels, the title's
// blinking light 3.75 times a second or a character typed, that wait and the two wake-ups around
// it cost more than the pixels. Sent here, such a change goes in the connection's order after
// everything SDL sent before it and costs one write. PutImage copies the pixels into the
// connection as it is called, so the next frame drawn into the surface cannot race the server;
// larger changes stay with SDL, whose shared memory spares them the copy.
//
// The X library is the one SDL loaded for its window; the game does not link it. Where the
// window is not on X, or its pixels are not what the server's format for its depth is, every
// change goes through SDL.
#include <dlfcn.h>

#include "sdl_parts.h"

// Last: the X library's headers define short names (None, Status, Bool) as macros.
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Up to this many pixels in all, the copy through the connection costs less than the round trip.
constexpr long SMALL_CHANGE_PIXELS = 16 * 1024;

struct XFunctions {
    decltype(&XCreateGC) createGc = nullptr;
    decltype(&XFreeGC) freeGc = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XListPixmapFormats) listPixmapFormats = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XInitImage) initImage = nullptr;
    decltype(&XPutImage) putImage = nullptr;
    decltype(&XFlush) flush = nullptr;
};

struct DirectPresent {
    SDL_Window* window = nullptr;  // the window this was set up for
    bool usable = false;
    XFunctions x;
    Display* display = nullptr;
    ::Window xWindow = 0;
    GC gc = nullptr;
    int depth = 0;
    unsigned long redMask = 0, greenMask = 0, blueMask = 0;
    // The surface's pixels as the X library describes them, remade when SDL makes a new surface.
    XImage image{};
    const void* imagePixels = nullptr;
    int imageWidth = 0, imageHeight = 0, imagePitch = 0;
};

DirectPresent direct;

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The functions of the X library SDL loaded; false where none is loaded.
bool findFunctions(XFunctions& x) {
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    const bool found = find(library, "XCreateGC", x.createGc) &&
                       find(library, "XFreeGC", x.freeGc) &&
                       find(library, "XGetWindowAttributes", x.getWindowAttributes) &&
                       find(library, "XListPixmapFormats", x.listPixmapFormats) &&
                       find(library, "XFree", x.free) && find(library, "XInitImage", x.initImage) &&
                       find(library, "XPutImage", x.putImage) && find(library, "XFlush", x.flush);
    // The library stays loaded: SDL holds it.
    dlclose(library);
    return found;
}

// The bits per pixel of the server's format for the window's depth; SDL's surface has 32.
int serverBitsPerPixel(const XFunctions& x, Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = x.listPixmapFormats(display, &count);
    if (!formats) return 0;
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth && formats[i].scanline_pad == 32)
            bits = formats[i].bits_per_pixel;
    x.free(formats);
    return bits;
}

// The window's X connection and X window; false where it is not on X.
bool windowOnX(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
           info.info.x11.display;
}

// Sets up for the window on X: its depth and colours, and a GC of its own.
void setUp(SDL_Window* window, const SDL_SysWMinfo& info) {
    x11PresentClose();
    direct.window = window;
    direct.xWindow = info.info.x11.window;
    XFunctions x;
    if (!findFunctions(x)) return;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (!x.getWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual)
        return;
    if (serverBitsPerPixel(x, display, attributes.depth) != 32) return;
    GC gc = x.createGc(display, info.info.x11.window, 0, nullptr);
    if (!gc) return;
    direct.x = x;
    direct.display = display;
    direct.gc = gc;
    direct.depth = attributes.depth;
    direct.redMask = attributes.visual->red_mask;
    direct.greenMask = attributes.visual->green_mask;
    direct.blueMask = attributes.visual->blue_mask;
    direct.usable = true;
}

// The surface described to the X library; false where its pixels are not the window's format.
bool describe(const SDL_Surface* surface) {
    if (surface->pixels == direct.imagePixels && surface->w == direct.imageWidth &&
        surface->h == direct.imageHeight && surface->pitch == direct.imagePitch)
        return direct.imagePixels != nullptr;
    direct.imagePixels = nullptr;
    const SDL_PixelFormat* format = surface->format;
    if (format->BytesPerPixel != 4 || format->Rmask != direct.redMask ||
        format->Gmask != direct.greenMask || format->Bmask != direct.blueMask)
        return false;
    XImage image{};
    image.width = surface->w;
    image.height = surface->h;
    image.format = ZPixmap;
    image.data = static_cast<char*>(surface->pixels);
    image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = direct.depth;
    image.bytes_per_line = surface->pitch;
    image.bits_per_pixel = 32;
    image.red_mask = direct.redMask;
    image.green_mask = direct.greenMask;
    image.blue_mask = direct.blueMask;
    if (!direct.x.initImage(&image)) return false;
    direct.image = image;
    direct.imagePixels = surface->pixels;
    direct.imageWidth = surface->w;
    direct.imageHeight = surface->h;
    direct.imagePitch = surface->pitch;
    return true;
}

}  // namespace

int x11ConnectionDescriptor(SDL_Window* window) {
    SDL_SysWMinfo info{};
    return windowOnX(window, info) ? ConnectionNumber(info.info.x11.display) : -1;
}

bool x11PresentSmall(SDL_Window* window, const SDL_Surface* surface, const SDL_Rect* rects,
                     int count) {
    long pixels = 0;
    for (int i = 0; i < count; ++i) pixels += static_cast<long>(rects[i].w) * rects[i].h;
    if (pixels > SMALL_CHANGE_PIXELS) return false;
    SDL_SysWMinfo info{};
    if (!windowOnX(window, info)) return false;
    // SDL may make the X window anew under the same SDL window (for a renderer).
    if (window != direct.window || info.info.x11.window != direct.xWindow) setUp(window, info);
    if (!direct.usable || !describe(surface)) return false;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        direct.x.putImage(direct.display, direct.xWindow, direct.gc, &direct.image, r.x, r.y, r.x,
                          r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    }
    direct.x.flush(direct.display);
    return true;
}

void x11PresentClose() {
    if (direct.gc) direct.x.freeGc(direct.display, direct.gc);
    direct = DirectPresent{};
}

#else

int x11ConnectionDescriptor(SDL_Window*) {
    return -1;
}
bool x11PresentSmall(SDL_Window*, const SDL_Surface*, const SDL_Rect*, int) {
    return false;
}
void x11PresentClose() {}

#endif
