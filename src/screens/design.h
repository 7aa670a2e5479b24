// DESIGN: framed panels and the full screens of the text mode (title, information, closing, top
// ten, speed prompts), and the two shared sound cues.
#pragma once

#include <string>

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
