// The announcements of the web host: each goes into the page's live region, which the
// browser hands to the player's screen reader. Set as text, never as markup.
#include <emscripten.h>

#include <string>

#include "platform/host.h"

namespace {

// A paragraph of the region per announcement; a new screen empties the region first. Only the
// last few stay, so that a long game does not fill the page.
EM_JS(void, webAnnounce, (const char* text, int length, int interrupt), {
    const region = document.getElementById("announcements");
    if (!region) return;
    const KEPT = 8;
    if (interrupt) region.textContent = "";
    const paragraph = document.createElement("p");
    paragraph.textContent = new TextDecoder().decode(HEAPU8.slice(text, text + length));
    region.appendChild(paragraph);
    while (region.childNodes.length > KEPT) region.removeChild(region.firstChild);
});

}  // namespace

void hostAnnounce(std::string_view text, bool interrupt) {
    const std::string copy(text);
    webAnnounce(copy.c_str(), static_cast<int>(copy.size()), interrupt ? 1 : 0);
}
