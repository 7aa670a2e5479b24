// The hand ranking chart: the nine paying hands, best first, in the two side panels.
#include "machine/draw_it.h"
#include "platform/text_screen.h"

namespace {

struct ChartText {
    int row, column;
    int colour;
    const char* text;
};

// 22 of the line character 196, the width of a side panel.
constexpr const char* RULE =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

// Each line: the digit in white, its ending in light grey, a light magenta ":", the hand's name.
constexpr ChartText CHART[] = {
    // row col colour text
    {31, 15, 13, "HOW TO RANK MARLOVINTA"},  // left head
    {32, 15, 8, RULE},                       //
    {33, 16, 15, "1"},                       // 1st
    {33, 17, 7, "st"},                       //
    {33, 19, 13, ":"},                       //
    {33, 22, 7, "ROYAL FLUSH"},              //
    {35, 16, 15, "2"},                       // 2nd
    {35, 17, 7, "nd"},                       //
    {35, 19, 13, ":"},                       //
    {35, 22, 7, "STRAIGHT FLUSH"},           //
    {37, 16, 15, "3"},                       // 3rd
    {37, 17, 7, "rd"},                       //
    {37, 19, 13, ":"},                       //
    {37, 22, 7, "4 OF A KIND"},              //
    {39, 16, 15, "4"},                       // 4th
    {39, 17, 7, "th"},                       //
    {39, 19, 13, ":"},                       //
    {39, 22, 7, "FULL HOUSE"},               //
    {41, 16, 15, "5"},                       // 5th
    {41, 17, 7, "th"},                       //
    {41, 19, 13, ":"},                       //
    {41, 22, 7, "FLUSH"},                    //
    {31, 44, 13, "HOW TO RANK MARLOVINTA"},  // right head
    {32, 44, 8, RULE},                       //
    {33, 45, 15, "6"},                       // 6th
    {33, 46, 7, "th"},                       //
    {33, 48, 13, ":"},                       //
    {33, 51, 7, "STRAIGHT"},                 //
    {35, 45, 15, "7"},                       // 7th
    {35, 46, 7, "th"},                       //
    {35, 48, 13, ":"},                       //
    {35, 51, 7, "3 OF A KIND"},              //
    {37, 45, 15, "8"},                       // 8th
    {37, 46, 7, "th"},                       //
    {37, 48, 13, ":"},                       //
    {37, 51, 7, "TWO PAIRS"},                //
    {39, 45, 15, "9"},                       // 9th
    {39, 46, 7, "th"},                       //
    {39, 48, 13, ":"},                       //
    {39, 51, 7, "ONE PAIR"},                 //
    {40, 44, 8, RULE},                       // right foot
    {41, 44, 13, "WINNING  COMBINIATIONS"},  //
};

}  // namespace

void showRankingChart() {
    for (const ChartText& item : CHART) {
        locate(item.row, item.column);
        setColor(item.colour);
        printText(item.text, Ending::newline);
    }
}
