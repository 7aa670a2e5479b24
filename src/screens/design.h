// DESIGN: framed panels and the full screens of the text mode (title, information, closing, top
// ten, speed prompts), and the two shared sound cues.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/text_screen.h"

// A background of SAME_BACKGROUND sets only the foreground (the graphics screen's texts).
constexpr int SAME_BACKGROUND = -1;

// One text at a row and column in its colours: a row of every table of texts the game writes.
struct PlacedText {
    int row;
    int column;
    int foreground;
    int background;
    const char* text;
    Ending ending = Ending::newline;
};

// Writes the texts in order, each with locate, setColor and printText; columnShift moves them all
// right (a table laid out for one window, written in another).
void printTexts(std::span<const PlacedText> texts, int columnShift = 0);

// The light shade of the character set (code 176): the menus' background and the title's glass.
constexpr char LIGHT_SHADE = '\xB0';

// Rows firstRow to lastRow filled with the light shade (code 176), 80 to a row, in these colours:
// the background of the menus and the set-up.
void fillShadeRows(int firstRow, int lastRow, int foreground, int background);

// The frame styles of drawPanel: DOUBLE_LINE is double, any other number single.
constexpr int SINGLE_LINE = 1;
constexpr int DOUBLE_LINE = 2;

void drawPanel(int row, int column, int width, int height, int frameFg, int frameBg,
               int borderStyle);

// The text mode, 80 x 25, light grey on black, cleared: where every text screen starts.
void startTextScreen();

void showHandleSpeedPrompt();
void showWindowSpeedPrompt();
void restoreOptionsBand();

void showTitleScreen();
void showShareMessage();
void showGameInfo();
[[noreturn]] void showClosingScreen();
void drawMonitorPicture(const std::string (&lines)[5]);

// topTenMode: "NO" shows only, "PLAY" records only, anything else records and shows. It is
// the empty text on return.
void updateTopTen(std::string& topTenMode);
// The two modes of updateTopTen that do only half its work.
constexpr const char* TOP_TEN_SHOW_ONLY = "NO";
constexpr const char* TOP_TEN_RECORD_ONLY = "PLAY";
// The longest name the set-up takes; a longer one can only come from an edited file, and the top
// ten cuts it so that it stays inside its box.
constexpr std::size_t LONGEST_NAME = 14;
// TOPSCORE.DAT with ten empty entries.
void clearTopTen();

void playAlertCue();
// The short beep of a screen that waits for the player.
void playBeep();
void playDealJingle();
