// The full screens that open and close the program: the computer picture with the maker's and
// the game's names, the share message, the game information and the end.
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

constexpr char FULL_BLOCK = '\xDB';
constexpr char TRIPLE_BAR = '\xF0';

// A run of one glyph, or a text, written at the same column on each row from firstRow to
// lastRow (and then, on the same row, at secondColumn when there is one).
struct PictureRun {
    int firstRow;
    int lastRow;
    int column;
    int secondColumn;  // 0: none
    int foreground;
    int background;
    char glyph;  // count x glyph ...
    int count;
    const char* text;  // ... or this text when count is 0
};

// The monitor and its stand, before its black screen area.
constexpr PictureRun MONITOR_CASE[] = {
    // rows    column 2nd  fg bg glyph        count text
    {2, 2, 26, 0, 7, 1, FULL_BLOCK, 31, nullptr},    // top of the monitor
    {3, 11, 26, 55, 7, 1, FULL_BLOCK, 2, nullptr},   // its sides, left then right
    {12, 12, 26, 0, 7, 1, FULL_BLOCK, 31, nullptr},  // its bottom
    {12, 12, 48, 0, 0, 7, 0, 0, "\xFE \xFE \xFE"},   // three buttons
    {13, 13, 37, 0, 7, 1, FULL_BLOCK, 9, nullptr},   // neck
    {14, 14, 32, 0, 7, 1, FULL_BLOCK, 19, nullptr},  // foot
    {3, 11, 28, 0, 7, 0, LIGHT_SHADE, 27, nullptr},  // glass
};

// The badge and the grille of the system unit, drawn inside its panel.
constexpr PictureRun SYSTEM_UNIT[] = {
    // rows    column 2nd  fg bg glyph        count text
    {17, 17, 18, 0, 4, 0, FULL_BLOCK, 4, nullptr},   // badge
    {17, 17, 19, 0, 0, 4, 0, 0, "PC"},               // its letters
    {21, 21, 18, 0, 0, 7, TRIPLE_BAR, 34, nullptr},  // grille
};

// The disk drive's slots and light, drawn inside its panel.
constexpr PictureRun DISK_DRIVE[] = {
    // rows    column 2nd  fg bg glyph count text
    {18, 18, 55, 0, 4, 0, 0, 0, "\xCD\xCD\xCD\xCD\xED\xCD\xCD\xCD\xCD"},  // upper slot
    {20, 20, 55, 0, 4, 0, 0, 0, "\xCD\xCD\xCD\xCD\xED\xCD\xCD\xCD\xCD"},  // lower slot
    {18, 18, 54, 0, 18, 0, 0, 0, "\xFE"},                                 // drive light
};

// The monitor lit up for the title.
constexpr PictureRun LIT_MONITOR[] = {
    // rows    column 2nd  fg bg glyph        count text
    {4, 10, 30, 0, 7, 7, FULL_BLOCK, 23, nullptr},
};

constexpr PlacedText MONITOR_SPACE_BAR[] = {
    // row column fg bg text
    {24, 36, 7, 0, "(SPACE BAR)", Ending::none},
    {24, 36, 4, 0, "(", Ending::none},
    {24, 46, 4, 0, ")", Ending::none},
};

constexpr PlacedText TITLE_TEXTS[] = {
    // row column fg bg text
    {6, 31, 0, 7, " M A R L O V I N T A "},
    {8, 31, 4, 7, "   VERSION EGA 1.0   "},
    {24, 22, 7, 0, "(S = START NOW)          (G = GAME INFO)", Ending::none},
    {24, 22, 4, 0, "(", Ending::none},
    {24, 36, 4, 0, ")", Ending::none},
    {24, 47, 4, 0, "(", Ending::none},
    {24, 61, 4, 0, ")", Ending::none},
};

constexpr char BLANK_LINE[] = "                                                                ";

// The share message: its heading, then its block of lines (blank ones included).
constexpr PlacedText SHARE_MESSAGE[] = {
    // row column fg bg text
    {6, 17, 4, 7, "T O P   O F   T H E   L I N E   S H A R E W A R E"},
    {8, 9, 0, 7, "  P L E A S E   G I V E   A L L   O F   Y O U R   F R I E N D S "},
    {9, 9, 0, 7, BLANK_LINE},
    {10, 9, 0, 7, "                        A   C O P Y   O F                       "},
    {11, 9, 0, 7, BLANK_LINE},
    {12, 9, 0, 7, "                       M A R L O V I N T A                      "},
    {13, 9, 0, 7, BLANK_LINE},
    {14, 9, 0, 7, BLANK_LINE},
    {15, 9, 0, 7, BLANK_LINE},
    {16, 9, 0, 7, "                        T H A N K   Y O U                       "},
    {17, 9, 0, 7, BLANK_LINE},
    {18, 9, 0, 7, "        F O R   Y O U R   A N T I C I P A T E D   H E L P       "},
};

constexpr PlacedText GAME_INFO[] = {
    // row column fg bg text
    {5, 9, 4, 7, "      M A R L O V I N T A    Q U I C K   G A M E   I N F O      "},
    {7, 9, 0, 7, " MARLOVINTA is a new Dice Game, based on the principal of play- "},
    {8, 9, 0, 7, " ing Poker. This game is graphically displayed in the form of a "},
    {9, 9, 0, 7, " Slot Machine.  Only three bets will be accepted by Marlovinta, "},
    {10, 9, 0, 7, " $5.00, $10.00, or $20.00.  After your bet is made,  the Handle "},
    {11, 9, 0, 7, " of the Slot Machine will go into action and then the Dice will "},
    {12, 9, 0, 7, " be displayed in the five blank Slot Windows.  Because your com-"},
    {13, 9, 0, 7, " puter system may be operating at a different speed than ours,  "},
    {14, 9, 0, 7, " you will most likely need to reset the speed of the Slot's Han-"},
    {15, 9, 0, 7, " dle and the speed of the Dice (when being displayed on Slot) in"},
    {16, 9, 0, 7, " order to fully realize the smooth operation of this game. Sim- "},
    {17, 9, 0, 7, " ply exit the game (type QUIT at bet time) and restart to reset "},
    {18, 9, 0, 7, " either speed on the Menu. The closer you get to the A Setting, "},
    {19, 9, 0, 7, " the faster things will happen and closer to the T, the slower. "},
};

constexpr PlacedText PAGE_SPACE_BAR[] = {
    // row column fg bg text
    {23, 36, 7, 0, "(SPACE BAR)", Ending::none},
    {23, 36, 4, 0, "(", Ending::none},
    {23, 46, 4, 0, ")", Ending::none},
};

// The lines of text at column 9 fill the panel's width exactly.
constexpr bool linesFitThePanel(std::span<const PlacedText> texts) {
    for (const PlacedText& text : texts)
        if (text.column == 9 && std::string_view(text.text).size() != 64) return false;
    return true;
}
static_assert(linesFitThePanel(SHARE_MESSAGE) && linesFitThePanel(GAME_INFO));

void drawRuns(std::span<const PictureRun> runs) {
    for (const PictureRun& run : runs) {
        const std::string text = run.count > 0 ? std::string(run.count, run.glyph) : run.text;
        for (int row = run.firstRow; row <= run.lastRow; ++row) {
            for (int column : {run.column, run.secondColumn}) {
                if (column == 0) continue;
                locate(row, column);
                setColor(run.foreground, run.background);
                printText(text, Ending::newline);
            }
        }
    }
}

// The share message and the game information share one layout: a panel on black, the texts,
// the space bar request, a beep and a key.
void showPage(int panelRow, int panelHeight, std::span<const PlacedText> texts) {
    setColor(0, 0);
    clearScreen();
    drawPanel(panelRow, 6, 70, panelHeight, 0, 7, DOUBLE_LINE);
    printTexts(texts);
    printTexts(PAGE_SPACE_BAR);
    playBeep();
    waitForKey();
}

}  // namespace

void startTextScreen() {
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(TEXT_COLUMNS, TEXT_ROWS);
    setColor(7, 0);
    clearScreen();
}

void drawMonitorPicture(const std::string (&lines)[5]) {
    drawRuns(MONITOR_CASE);
    drawPanel(4, 30, 23, 8, 0, 0, DOUBLE_LINE);
    for (int i = 0; i < 5; ++i) {
        locate(5 + i, 32);
        setColor(15, 4);
        printText(lines[i], Ending::newline);
    }
    drawPanel(16, 16, 52, 8, 4, 7, SINGLE_LINE);
    drawRuns(SYSTEM_UNIT);
    drawPanel(17, 53, 13, 6, 15, 0, SINGLE_LINE);
    drawRuns(DISK_DRIVE);
    printTexts(MONITOR_SPACE_BAR);
}

void showTitleScreen() {
    startTextScreen();
    drawMonitorPicture({"                   ", "  V E L D R I M A  ", "                   ",
                        "  P R E S E N T S  ", "                   "});
    locate(std::nullopt, std::nullopt, 0);
    waitForKey();
    drawRuns(LIT_MONITOR);
    printTexts(TITLE_TEXTS);
    playBeep();
    for (;;) {
        const std::string key = upperCase(waitForKey());
        if (key == "S") {
            showShareMessage();
            return;
        }
        if (key == "G") {
            showShareMessage();
            showGameInfo();
            return;
        }
        playAlertCue();
    }
}

void showShareMessage() {
    showPage(4, 18, SHARE_MESSAGE);
}

void showGameInfo() {
    showPage(3, 20, GAME_INFO);
}

void showClosingScreen() {
    startTextScreen();
    drawMonitorPicture({"                   ", "                   ", "   T H E   E N D   ",
                        "                   ", "                   "});
    waitForKey();
    // The player leaves to a blue screen.
    setColor(7, 1);
    clearScreen();
    throw ProgramEnd{};
}
