// The announcements of the SDL host: spoken by speech-dispatcher when the player asked for
// speech (MARLOVINTA_SPEAK=1, which `marlovinta --speak` sets); otherwise they go nowhere.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/ssip_client.h"

namespace {

bool speechAsked() {
    const char* asked = std::getenv("MARLOVINTA_SPEAK");
    return asked != nullptr && std::strcmp(asked, "1") == 0;
}

// Connects at the first announcement, so that a game without speech never looks for a server.
bool speechReady() {
    static const bool ready = [] {
        if (!speechAsked()) return false;
        std::string why;
        const std::string socket = speechDispatcherSocket(&why);
        if (socket.empty()) {
            std::fprintf(stderr, "marlovinta: %s; the game plays on without speech\n", why.c_str());
            return false;
        }
        speechStart(socket);
        // What is queued at the end is handed over before the program ends.
        std::atexit(speechStop);
        return true;
    }();
    return ready;
}

}  // namespace

void hostAnnounce(std::string_view text, bool interrupt) {
    if (speechReady()) speechSay(text, interrupt);
}
