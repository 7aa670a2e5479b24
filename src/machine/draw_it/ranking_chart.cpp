// The hand ranking chart: the nine paying hands, best first, in the two side panels.
#include <iterator>
#include <string>

#include "hands/paying_hands.h"
#include "machine/draw_it.h"
#include "platform/text_screen.h"

namespace {

constexpr int HEAD_COLOUR = 13;
constexpr int RULE_COLOUR = 8;
constexpr const char* HEAD = "HOW TO RANK MARLOVINTA";

// One line a paying hand, best first, numbered from 1st: five in the left panel, four in the
// right, every other row from the row under the rule.
constexpr int CHART_LINES = static_cast<int>(std::size(PAYING_HANDS));
constexpr const char* PLACE_ENDINGS[CHART_LINES] = {"st", "nd", "rd", "th", "th",
                                                    "th", "th", "th", "th"};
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
        const PayingHand& hand = PAYING_HANDS[CHART_LINES - 1 - k];
        const int row = PANEL_FIRST_ROW + 2 + 2 * (k - firstLine);
        writeAt(row, column + PLACE_OFFSET, 15, std::to_string(k + 1));
        writeAt(row, column + ENDING_OFFSET, 7, PLACE_ENDINGS[k]);
        writeAt(row, column + COLON_OFFSET, 13, ":");
        writeAt(row, column + HAND_OFFSET, 7, hand.name);
    }
}

}  // namespace

void showRankingChart() {
    writePanel(LEFT_PANEL_COLUMN, 0, LEFT_PANEL_LINES);
    writePanel(RIGHT_PANEL_COLUMN, LEFT_PANEL_LINES, CHART_LINES);
    printTexts(RIGHT_FOOT);
}
