// SHUFFLE: the spinning windows before a deal. Each window flashes random faces, the generator
// reseeded from the clock before every draw, with a low click on every other step.
#include "cards/shuffle.h"

#include <cmath>
#include <string>

#include "cards/show_di.h"
#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/pace.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace {

constexpr int SPIN_ORDER[] = {3, 5, 2, 4, 1};
constexpr int PASSES = 10;
constexpr const char* SPIN_CLICK = "O1 L64 T255 E";

// 1 to `count`: the whole part of rnd times count, plus 1, after reseeding from the clock.
int16_t drawFromClock(int count) {
    randomize(timerSeconds());
    return static_cast<int16_t>(std::floor(static_cast<double>(rnd()) * count) + 1);
}

}  // namespace

void spinStep(int window) {
    if (window < 1 || window > WINDOWS) raiseError(ILLEGAL_FUNCTION_CALL);
    const int16_t rank = drawFromClock(13);
    const int16_t suit = static_cast<int16_t>(drawFromClock(4) + 2);
    // Only the face area changes; the panel stays as the cabinet or the last deal drew it.
    const std::string blanks(FACE_WIDTH, ' ');
    for (int row = FACE_FIRST_ROW; row <= FACE_LAST_ROW; ++row) {
        locate(row, windowFaceColumn(window));
        printText(blanks, Ending::newline);
    }
    drawCardFace(window, rank, suit);
}

void spinWindows() {
    int16_t clickToggle = 0;
    for (int pass = 0; pass < PASSES; ++pass) {
        for (int window : SPIN_ORDER) {
            spinStep(window);
            countInteger(gameState.windowSpeed);
            ++clickToggle;
            if (clickToggle == 1 && gameState.soundOff == 0) playTune(SPIN_CLICK);
            if (clickToggle == 2) clickToggle = 0;
        }
    }
}
