// DESIGN: framed panels and the full screens of the text mode (title, information, closing, top
// ten, speed prompts), and the two shared sound cues.
#pragma once

#include <span>
#include <string>

#include "platform/text_screen.h"

// One text of a text-mode screen, as the screens' tables hold them.
struct PlacedText {
    int row;
    int column;
    int foreground;
    int background;
    const char* text;
    Ending ending = Ending::newline;
};

// Writes the texts in order, each with locate, setColor and printText.
void printTexts(std::span<const PlacedText> texts);

// Rows firstRow to lastRow filled with the light shade (code 176), 80 to a row, in these colours:
// the background of the menus and the set-up.
void fillShadeRows(int firstRow, int lastRow, int foreground, int background);

void drawPanel(int row, int column, int width, int height, int frameFg, int frameBg,
               int borderStyle);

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

void playAlertCue();
void playDealJingle();
