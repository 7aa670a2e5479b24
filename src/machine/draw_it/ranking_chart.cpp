// The hand ranking chart: the nine paying hands, best first, in the two side panels.
#include <iterator>
#include <string>

#include "machine/draw_it.h"
#include "platform/text_screen.h"

namespace {

constexpr int HEAD_COLOUR = 13;
constexpr int RULE_COLOUR = 8;
constexpr const char* HEAD = "HOW TO RANK MARLOVINTA";

struct ChartLine {
    char place;
    const char* ending;
    const char* hand;
};

// One line a hand, best first: five in the left panel, four in the right, every other row from
// the row under the rule.
constexpr ChartLine CHART_LINES[] = {
    // place ending hand
    {'1', "st", "ROYAL FLUSH"}, {'2', "nd", "STRAIGHT FLUSH"}, {'3', "rd", "4 OF A KIND"},
    {'4', "th", "FULL HOUSE"},  {'5', "th", "FLUSH"},          {'6', "th", "STRAIGHT"},
    {'7', "th", "3 OF A KIND"}, {'8', "th", "TWO PAIRS"},      {'9', "th", "ONE PAIR"},
};
constexpr int LEFT_PANEL_LINES = 5;

// Where the parts of a line stand, from the panel's column: the place in white, its ending in
// light grey, a light magenta ":", the hand's name in light grey.
constexpr int PLACE_OFFSET = 1;
constexpr int ENDING_OFFSET = 2;
constexpr int COLON_OFFSET = 4;
constexpr int HAND_OFFSET = 7;

// The foot of the right panel, under its four lines.
constexpr PlacedText RIGHT_FOOT[] = {
    // row column colour text
    {PANEL_LAST_ROW - 1, RIGHT_PANEL_COLUMN, RULE_COLOUR, SAME_BACKGROUND, PANEL_RULE},
    {PANEL_LAST_ROW, RIGHT_PANEL_COLUMN, HEAD_COLOUR, SAME_BACKGROUND, "WINNING  COMBINIATIONS"},
};

// The panel's head and rule, then its lines.
void writePanel(int column, int firstLine, int lastLine) {
    writeAt(PANEL_FIRST_ROW, column, HEAD_COLOUR, HEAD);
    writeAt(PANEL_FIRST_ROW + 1, column, RULE_COLOUR, PANEL_RULE);
    for (int k = firstLine; k < lastLine; ++k) {
        const ChartLine& line = CHART_LINES[k];
        const int row = PANEL_FIRST_ROW + 2 + 2 * (k - firstLine);
        writeAt(row, column + PLACE_OFFSET, 15, std::string(1, line.place));
        writeAt(row, column + ENDING_OFFSET, 7, line.ending);
        writeAt(row, column + COLON_OFFSET, 13, ":");
        writeAt(row, column + HAND_OFFSET, 7, line.hand);
    }
}

}  // namespace

void showRankingChart() {
    writePanel(LEFT_PANEL_COLUMN, 0, LEFT_PANEL_LINES);
    writePanel(RIGHT_PANEL_COLUMN, LEFT_PANEL_LINES, static_cast<int>(std::size(CHART_LINES)));
    printTexts(RIGHT_FOOT);
}
