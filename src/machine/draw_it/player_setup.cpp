// Player set-up on the text screen: the first name for the top ten (NAME.DAT) and the goal at
// which the bank is broken.
#include <string>

#include "driver/game_files.h"
#include "driver/game_state.h"
#include "driver/records.h"
#include "machine/draw_it.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

constexpr float LOWEST_GOAL = 200;
constexpr float HIGHEST_GOAL = 2500;

struct Panel {
    int row;
    int column;
    int width;
    int height;
    int foreground;
    int background;
    int borderStyle;
};

constexpr Panel MAIN_PANEL = {6, 20, 42, 15, 0, 7, DOUBLE_LINE};
constexpr Panel GOAL_TITLE_BOX = {5, 27, 28, 4, 0, 7, DOUBLE_LINE};

void draw(const Panel& panel) {
    drawPanel(panel.row, panel.column, panel.width, panel.height, panel.foreground,
              panel.background, panel.borderStyle);
}

constexpr PlacedText NAME_SCREEN[] = {
    // row column fg bg text
    {8, 29, 4, 7, "   TOP 10 SCORE INFO  "},
    {12, 29, 0, 7, " ENTER YOUR FIRST NAME"},
    {14, 29, 0, 7, " NOW: [              ]"},
};

// Shown after a name that does not fit: the longer line also wipes what was echoed past the
// closing bracket.
// A name is echoed as far as the refusal line wipes, so that one too long is seen leaving its
// brackets and still never reaches the panel's border.
constexpr int NAME_LAST_COLUMN = 56;
constexpr PlacedText NAME_TOO_LONG[] = {
    // row column fg bg text
    {14, 29, 0, 7, " NOW: [              ]      "},
    {17, 26, 0, 7, " [NAME MUST STAY IN BRACKETS]"},
    {17, 27, 4, 7, "["},
    {17, 54, 4, 7, "]"},
};

struct GoalChoice {
    char key;
    int boxRow;
    int letterColumn;
    int textColumn;
    const char* text;
    float goal;  // 0: the player types the amount
};

constexpr GoalChoice GOAL_CHOICES[] = {
    // key box-row letter-column text-column text goal
    {'A', 9, 29, 33, "WIN AT $500", 500},
    {'B', 12, 29, 33, "WIN AT $1,000", 1000},
    {'C', 15, 29, 33, "SET FROM $200 - $2,500", 0},
};
constexpr int LETTER_BOX_COLUMN = 28;

constexpr PlacedText GOAL_TITLE[] = {
    // row column fg bg text
    {6, 30, 4, 7, "BREAK THE BANK OPTIONS"},
};
constexpr PlacedText ENTER_AMOUNT[] = {
    // row column fg bg text
    {18, 33, 4, 7, "ENTER AMOUNT:"},
};
// The amount's field ends inside the panel's right border, where its wipe ends.
constexpr int AMOUNT_LAST_COLUMN = 60;
constexpr PlacedText AMOUNT_WIPE[] = {
    // row column fg bg text
    {18, 50, 0, 7, "           "},
};

std::string askName() {
    draw(MAIN_PANEL);
    printTexts(NAME_SCREEN);
    playBeep();
    for (;;) {
        locate(14, 36);
        setColor(4, 7);
        std::string name = upperCase(readLine("", NAME_LAST_COLUMN));
        if (name.size() <= LONGEST_NAME) return name;
        printTexts(NAME_TOO_LONG);
        playAlertCue();
    }
}

void showGoalScreen() {
    draw(MAIN_PANEL);
    draw(GOAL_TITLE_BOX);
    printTexts(GOAL_TITLE);
    for (const GoalChoice& choice : GOAL_CHOICES) {
        drawPanel(choice.boxRow, LETTER_BOX_COLUMN, 3, 4, 4, 7, SINGLE_LINE);
        const char letter[] = {choice.key, '\0'};
        const PlacedText texts[] = {
            {choice.boxRow + 1, choice.letterColumn, 0, 7, letter},
            {choice.boxRow + 1, choice.textColumn, 0, 7, choice.text},
        };
        printTexts(texts);
    }
}

float askAmount() {
    printTexts(ENTER_AMOUNT);
    for (;;) {
        locate(18, 49);
        setColor(0, 7);
        const float amount =
            digitValue(filterChars(readLine("$ ", AMOUNT_LAST_COLUMN), "0123456789"));
        if (amount >= LOWEST_GOAL && amount <= HIGHEST_GOAL) return amount;
        playAlertCue();
        printTexts(AMOUNT_WIPE);
    }
}

float askGoal() {
    showGoalScreen();
    for (;;) {
        const std::string key = upperCase(waitForKey());
        for (const GoalChoice& choice : GOAL_CHOICES) {
            if (key.size() != 1 || key[0] != choice.key) continue;
            return choice.goal != 0 ? choice.goal : askAmount();
        }
        playAlertCue();
    }
}

}  // namespace

void setUpPlayer() {
    fillShadeRows(1, 25, 1, 0);
    const std::string playerName = askName();
    // The record format cannot hold a double quote inside the name; it is kept as an apostrophe.
    writeRecordFile(NAME_FILE, {textField(playerName)});
    gameState.breakBankTarget = askGoal();
}
