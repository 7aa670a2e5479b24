// Snapshots of the machine screen: the cabinet at rest, the handle pulled down, a dealt hand with
// the ranking chart, a round's payout table, and a sheet of all 52 card faces.
#include <array>
#include <string>

#include "cards/show_di.h"
#include "driver/deck.h"
#include "driver/game_state.h"
#include "hands/ck_hands.h"
#include "machine/draw_it.h"
#include "machine/draw_it/cabinet_tables.h"
#include "platform/canvas.h"
#include "platform/clock_internal.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "snapshots.h"

namespace {

// The machine screen as the game shows it after start-up: cabinet, status line, intro line.
void machineScreen() {
    setMachineScreenMode();
    clearScreen();
    gameState.bank = 100;
    gameState.breakBankTarget = 1000;
    drawCabinet();
    showStatusLine();
}

void cabinetAtRest() {
    machineScreen();
    showIntroLine();
}

void handleDown() {
    cabinetAtRest();
    for (int frame = 0; frame < 11; ++frame)
        drawHandleFrame(HandleFrame::pull, 50 + 10 * frame, 100 + frame);
}

void showBet(float bet) {
    gameState.bet = bet;
    locate(27, 19);
    setColor(10);
    printUsing("##", bet, Ending::newline);
}

void dealtHand() {
    machineScreen();
    resetMachineForRound();
    showRankingChart();
    showBet(10);
    setGeneratorState(0x5A17C3);
    dealCards();
}

void payoutTable() {
    machineScreen();
    resetMachineForRound();
    showBet(10);
    struct Dealt {
        int16_t rank, suit;
    };
    // Two pairs: queens and fives.
    const Dealt hand[] = {{12, 3}, {5, 6}, {12, 5}, {5, 4}, {9, 3}};
    for (int w = 1; w <= WINDOWS; ++w) showCard(w, 1, hand[w - 1].rank, hand[w - 1].suit);
    std::array<std::string, 5> fields;
    evaluateHand(fields[0], fields[1], fields[2], fields[3], fields[4]);
    settleBet();
    showContinueLine();
    clearLeftPanel();
    clearRightPanel();
    showRoundResult();
}

// The 52 faces, each drawn alone in window 1 and copied into a grid: one suit to two rows of
// seven, each face area framed in light grey.
void cardFaces() {
    constexpr int FACE_LEFT = 80, FACE_TOP = 72, FACE_WIDTH = 56, FACE_HEIGHT = 40;
    constexpr int TILE_WIDTH = 88, TILE_HEIGHT = 43, SHEET_LEFT = 20, SHEET_TOP = 1;
    setMachineScreenMode();
    std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> sheet{};
    for (int16_t suit = 3; suit <= 6; ++suit) {
        for (int16_t rank = 1; rank <= 13; ++rank) {
            clearScreen();
            showCard(1, 1, rank, suit);
            const int tile = 14 * (suit - 3) + (rank - 1);
            const int left = SHEET_LEFT + TILE_WIDTH * (tile % 7);
            const int top = SHEET_TOP + TILE_HEIGHT * (tile / 7);
            for (int y = 0; y < FACE_HEIGHT + 2; ++y) {
                for (int x = 0; x < FACE_WIDTH + 2; ++x) {
                    bool edge = x == 0 || y == 0 || x == FACE_WIDTH + 1 || y == FACE_HEIGHT + 1;
                    sheet[(top + y) * SCREEN_WIDTH + left + x] =
                        edge ? 7 : screen().pixel(FACE_LEFT + x - 1, FACE_TOP + y - 1);
                }
            }
        }
    }
    screen().pixels = sheet;
    ++screen().revision;
}

}  // namespace

void addMachineSnapshots(std::vector<Snapshot>& snapshots) {
    snapshots.push_back({"machine-at-rest", cabinetAtRest});
    snapshots.push_back({"machine-handle-down", handleDown});
    snapshots.push_back({"machine-dealt-hand", dealtHand});
    snapshots.push_back({"machine-payout-table", payoutTable});
    snapshots.push_back({"card-faces", cardFaces});
}
