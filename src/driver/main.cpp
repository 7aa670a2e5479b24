// The spine of the game: start-up, the opening show and the round loop.
#include "driver/main.h"
#include "driver/main_internal.h"

#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "cards/show_di.h"
#include "cards/shuffle.h"
#include "driver/deck.h"
#include "driver/fatal_error.h"
#include "driver/game_state.h"
#include "driver/options_menu.h"
#include "hands/ck_hands.h"
#include "machine/draw_it.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/pace.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

// The verdict fields of the hand evaluation, kept from one round to the next.
struct HandWorkFields {
    std::string workText;
    std::string afterPairs;
    std::string afterThree;
    std::string afterStraight;
    std::string afterFlush;
};
HandWorkFields handWorkFields;

}  // namespace

void playRound() {
    resetMachineForRound();
    roundStartPause();
    showRankingChart();
    takeBet();
    pullHandle();
    spinWindows();
    dealCards();
    holdAndDraw();
    evaluateHand(handWorkFields.workText, handWorkFields.afterPairs, handWorkFields.afterThree,
                 handWorkFields.afterStraight, handWorkFields.afterFlush);
    settleBet();
    showContinueLine();
    clearLeftPanel();
    clearRightPanel();
    showRoundResult();
    // Any key ends the round, also one typed while the round's animations ran.
    waitForKey();
    clearLeftPanel();
    clearRightPanel();
}

void roundStartPause() {
    countSingle(3 * gameState.handleSpeed);
}

namespace {

// The start-up sequence and the round loop; leaves only by an exception (error.h).
void runGame() {
    handWorkFields = HandWorkFields{};
    showTitleScreen();
    gameState.bank = START_BANK;
    runOptionsMenu();
    setMachineScreenMode();
    clearScreen();
    drawCabinet();
    showStatusLine();
    showIntroLine();
    showRankingChart();
    pullHandle();
    spinWindows();
    dealCards();
    for (;;) playRound();
}

// The number the report gives a failure of the library: 7 out of memory, 14 out of string space
// for a too long string, 6 overflow for a range error, the file's number for a system error,
// otherwise 5 illegal function call.
int16_t errorNumberOf(const std::exception& failure) {
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return OUT_OF_MEMORY;
    if (dynamic_cast<const std::length_error*>(&failure)) return OUT_OF_STRING_SPACE;
    if (auto* system = dynamic_cast<const std::system_error*>(&failure))
        return fileErrorNumber(system->code().value(), FileRole::file);
    if (dynamic_cast<const std::overflow_error*>(&failure) ||
        dynamic_cast<const std::range_error*>(&failure) ||
        dynamic_cast<const std::underflow_error*>(&failure))
        return OVERFLOW_ERROR;
    return ILLEGAL_FUNCTION_CALL;
}

}  // namespace

int runProgram() {
    // Every run-time error of every module ends here, in the one report; so does any failure of
    // the library, which must never end the program without it.
    GameError failure{0};
    try {
        runGame();
        return 0;
    } catch (const ProgramEnd&) {
        return 0;
    } catch (const GameError& error) {
        failure = error;
    } catch (const RunInterrupted&) {
        throw;
    } catch (const std::exception& libraryFailure) {
        failure.errorCode = errorNumberOf(libraryFailure);
    }
    try {
        reportFatalError(failure);
    } catch (const ProgramEnd&) {
    } catch (const GameError&) {
    } catch (const std::exception&) {
        // The report could not be shown in full; the exit code still tells of the failure.
    }
    return 1;
}
