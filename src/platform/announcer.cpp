// The announcer: the screen read back as the characters the text services wrote, and told as
// words. In graphics mode a character counts only while its cell still shows its glyph, so that
// a picture drawn over a text (a card panel over an old face) silences it.
#include "platform/announcer.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/screen_model.h"

namespace {

// The graphics grid has the most rows.
constexpr int MOST_ROWS = 43;
constexpr int MACHINE_ROWS = 43;
constexpr uint8_t BLANK = ' ';

struct ShadowCell {
    uint8_t code = BLANK;
    uint8_t colour = 0;
};

// A screen as a player reads it: the character of each cell, blank where nothing readable
// stands (pictures, frames, blocks).
struct View {
    ScreenMode mode = ScreenMode::TEXT_80x25;
    int rows = 0;
    std::array<uint8_t, TEXT_COLUMNS * MOST_ROWS> codes{};

    View() { codes.fill(BLANK); }
    uint8_t at(int row, int column) const {
        if (row < 1 || row > rows || column < 1 || column > TEXT_COLUMNS) return BLANK;
        return codes[(row - 1) * TEXT_COLUMNS + (column - 1)];
    }
    uint8_t& cell(int row, int column) { return codes[(row - 1) * TEXT_COLUMNS + (column - 1)]; }
};

struct AnnouncerState {
    std::array<ShadowCell, TEXT_COLUMNS * MOST_ROWS> shadow{};
    View said;             // the screen as the last announcement left it
    bool replaced = true;  // the whole screen is new since then
    uint64_t revisionSeen = ~0ull;
};
AnnouncerState state;

// --- Reading the screen ---------------------------------------------------------------------

// Whether a graphics cell still shows the glyph written there in its colour.
bool cellShows(const ScreenModel& s, int row, int column, const ShadowCell& written) {
    const int height = s.rows == MACHINE_ROWS ? 8 : 14;
    const uint8_t* glyph = height == 8 ? glyph8x8(written.code) : glyph8x14(written.code);
    const int top = (row - 1) * height;
    const int left = (column - 1) * 8;
    for (int y = 0; y < height && top + y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t expected = (glyph[y] & (0x80 >> x)) ? written.colour : 0;
            if (s.pixels[(top + y) * SCREEN_WIDTH + left + x] != expected) return false;
        }
    }
    return true;
}

// Shades, frames and blocks: the pictures and panels of the screens, never words.
bool boxOrBlock(uint8_t code) {
    return (code >= 176 && code <= 223) || code == 254;
}

// The game writes these two only inside its pictures, beside frame lines or in rows of their
// own; anywhere else (a typed name) they are characters like any other.
bool pictureGlyph(uint8_t code) {
    return code == 237 || code == 240;
}

void dropDecoration(View& view) {
    for (int row = 1; row <= view.rows; ++row) {
        std::array<bool, TEXT_COLUMNS + 2> decoration{};
        for (int column = 1; column <= TEXT_COLUMNS; ++column)
            decoration[column] = boxOrBlock(view.at(row, column));
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            const uint8_t code = view.at(row, column);
            if (!pictureGlyph(code)) continue;
            const uint8_t left = view.at(row, column - 1);
            const uint8_t right = view.at(row, column + 1);
            if (boxOrBlock(left) || boxOrBlock(right) || left == code || right == code)
                decoration[column] = true;
        }
        for (int column = 1; column <= TEXT_COLUMNS; ++column)
            if (decoration[column] || view.at(row, column) == 0) view.cell(row, column) = BLANK;
    }
}

View readScreen() {
    const ScreenModel& s = screen();
    View view;
    view.mode = s.mode;
    view.rows = std::min(s.rows, MOST_ROWS);
    for (int row = 1; row <= view.rows; ++row) {
        for (int column = 1; column <= TEXT_COLUMNS; ++column) {
            if (s.mode == ScreenMode::TEXT_80x25) {
                if (row <= TEXT_ROWS)
                    view.cell(row, column) = s.cells[(row - 1) * TEXT_COLUMNS + column - 1].code;
                continue;
            }
            const ShadowCell& written = state.shadow[(row - 1) * TEXT_COLUMNS + column - 1];
            if (written.code == BLANK || written.code == 0 || written.colour == 0) continue;
            if (cellShows(s, row, column, written)) view.cell(row, column) = written.code;
        }
    }
    dropDecoration(view);
    return view;
}

// --- Words ----------------------------------------------------------------------------------

struct SuitName {
    uint8_t code;
    const char* name;
};
constexpr SuitName SUIT_NAMES[] = {
    // code  name
    {3, "hearts"},
    {4, "diamonds"},
    {5, "clubs"},
    {6, "spades"},
};

constexpr const char* RANK_NAMES[] = {
    "",      "ace",   "two",  "three", "four", "five",  "six",
    "seven", "eight", "nine", "ten",   "jack", "queen", "king",
};

struct RankLabel {
    std::string_view label;  // the middle of the face's row 12
    int rank;
};
constexpr RankLabel RANK_LABELS[] = {
    // label  rank
    {"ACE", 1}, {"TEN", 10}, {"-J-", 11}, {"-Q-", 12}, {"-K-", 13},
};

const char* suitName(uint8_t code) {
    for (const SuitName& suit : SUIT_NAMES)
        if (suit.code == code) return suit.name;
    return nullptr;
}

// A text of the screen as it is read: each character itself (as Unicode), a suit by its name.
std::string spoken(std::string_view codes) {
    std::string text;
    for (char c : codes) {
        const auto code = static_cast<uint8_t>(c);
        if (const char* suit = suitName(code)) {
            if (!text.empty() && text.back() != ' ') text += ' ';
            text += suit;
            text += ' ';
            continue;
        }
        appendUtf8(text, CP437_UNICODE[code]);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// --- Phrases: the runs of text of a row, apart where two or more blanks stand between ------

struct Phrase {
    int column;
    std::string codes;
};

std::vector<Phrase> phrases(const View& view, int row, int firstColumn, int lastColumn) {
    std::vector<Phrase> found;
    int column = firstColumn;
    while (column <= lastColumn) {
        if (view.at(row, column) == BLANK) {
            ++column;
            continue;
        }
        int lastText = column;
        int next = column + 1;
        for (; next <= lastColumn; ++next) {
            if (view.at(row, next) != BLANK)
                lastText = next;
            else if (next - lastText >= 2)
                break;
        }
        Phrase phrase{column, {}};
        for (int c = column; c <= lastText; ++c) phrase.codes += static_cast<char>(view.at(row, c));
        found.push_back(std::move(phrase));
        column = next;
    }
    return found;
}

// Where the player types: the cell after the last one typed.
struct TypingPoint {
    int row = 0;
    int column = 0;
};

TypingPoint typingPoint() {
    return {screen().cursorRow, screen().cursorColumn};
}

std::string joinedPhrases(const View& view, int row, int firstColumn, int lastColumn) {
    std::string line;
    for (const Phrase& phrase : phrases(view, row, firstColumn, lastColumn)) {
        const std::string words = spoken(phrase.codes);
        if (words.empty()) continue;
        if (!line.empty()) line += "  ";
        line += words;
    }
    return line;
}

// A row's part between two columns once anything in it changed since `before`: the whole of it,
// so that each text keeps its neighbours. Where the change is only what was just typed (a run
// of cells ending at the cursor), only that.
std::string changedRow(const View& before, const View& now, int row, int firstColumn,
                       int lastColumn, TypingPoint typing) {
    int firstChange = 0;
    int lastChange = 0;
    bool oneRun = true;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (before.at(row, column) == now.at(row, column)) continue;
        if (firstChange == 0) firstChange = column;
        if (lastChange != 0 && lastChange != column - 1) oneRun = false;
        lastChange = column;
    }
    if (firstChange == 0) return {};
    if (oneRun && typing.row == row && typing.column == lastChange + 1) {
        std::string typed;
        for (int column = firstChange; column <= lastChange; ++column)
            typed += static_cast<char>(now.at(row, column));
        const std::string words = spoken(typed);
        if (!words.empty() && words.front() != ' ') return words;
    }
    return joinedPhrases(now, row, firstColumn, lastColumn);
}

void addLine(std::vector<std::string>& lines, std::string line) {
    if (!line.empty()) lines.push_back(std::move(line));
}

// --- The machine screen and its fixed regions -----------------------------------------------

constexpr int WINDOWS = 5;
constexpr int FACE_FIRST_ROW = 10;
constexpr int FACE_LAST_ROW = 14;
constexpr int FACE_WIDTH = 7;
constexpr int LABEL_ROW_OF_FACE = 12;
constexpr int HOLD_LABEL_ROW = 21;
constexpr std::string_view HELD_LABEL = "H O L D";

int faceColumn(int window) {
    return 11 + 13 * (window - 1);
}

struct TextRegion {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;
};
constexpr TextRegion BET_BADGE = {27, 27, 13, 20};
constexpr TextRegion BANK_BADGE = {27, 27, 60, 67};
constexpr TextRegion MESSAGE_LINE = {27, 27, 23, 57};
// Read after the windows and the badges, each panel whole before the next: they are columns.
constexpr TextRegion SIDE_PANELS[] = {
    // rows    columns
    {31, 41, 15, 36},  // left
    {31, 41, 44, 65},  // right
};

std::string regionText(const View& view, const TextRegion& region) {
    std::string codes;
    for (int row = region.firstRow; row <= region.lastRow; ++row)
        for (int column = region.firstColumn; column <= region.lastColumn; ++column)
            codes += static_cast<char>(view.at(row, column));
    return codes;
}

// The card a window shows, as words ("queen of hearts"), or nothing for a window without one.
std::optional<std::string> cardInWindow(const View& view, int window) {
    const int first = faceColumn(window);
    uint8_t suit = 0;
    int glyphs = 0;
    for (int row = FACE_FIRST_ROW; row <= FACE_LAST_ROW; ++row) {
        for (int column = first; column < first + FACE_WIDTH; ++column) {
            const uint8_t code = view.at(row, column);
            if (suitName(code) == nullptr) continue;
            if (suit != 0 && code != suit) return std::nullopt;
            suit = code;
            ++glyphs;
        }
    }
    if (suit == 0) return std::nullopt;
    std::string label;
    for (int column = first + 2; column <= first + 4; ++column)
        label += static_cast<char>(view.at(LABEL_ROW_OF_FACE, column));
    int rank = glyphs >= 2 && glyphs <= 9 ? glyphs : 0;
    for (const RankLabel& known : RANK_LABELS)
        if (known.label == label) rank = known.rank;
    if (rank == 0) return std::nullopt;
    return std::string(RANK_NAMES[rank]) + " of " + suitName(suit);
}

bool windowHeld(const View& view, int window) {
    const int first = faceColumn(window);
    return regionText(view, {HOLD_LABEL_ROW, HOLD_LABEL_ROW, first, first + FACE_WIDTH - 1}) ==
           HELD_LABEL;
}

std::string windowLine(int window, const std::string& card, std::string_view holding) {
    std::string line = "window " + std::to_string(window) + ": " + card;
    if (!holding.empty()) line += std::string(", ") + std::string(holding);
    return line;
}

// A badge read as "bet $5" or "bank $1,000": the name and the amount after its "$". Anything
// else written over it (" BUSTED ") is read as it stands.
std::string badgeWords(const View& view, const TextRegion& badge, const char* name) {
    const std::string codes = regionText(view, badge);
    const std::size_t dollar = codes.find('$');
    if (dollar != std::string::npos) {
        std::string amount;
        for (char c : codes.substr(dollar + 1))
            if (c != ' ') amount += c;
        if (amount.empty()) return {};
        return std::string(name) + " $" + spoken(amount);
    }
    const std::string words = spoken(codes);
    const std::size_t start = words.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : words.substr(start);
}

void addRegionChanges(std::vector<std::string>& lines, const View& before, const View& now,
                      const TextRegion& region, TypingPoint typing) {
    for (int row = region.firstRow; row <= region.lastRow; ++row)
        addLine(lines, changedRow(before, now, row, region.firstColumn, region.lastColumn, typing));
}

// What changed on the machine screen: the cards (all five once any changed, as after the deal
// and after the draw), a hold taken or let go, the bet and the bank, the side panels, and the
// message line last.
std::vector<std::string> machineChanges(const View& before, const View& now, TypingPoint typing) {
    std::vector<std::string> lines;
    std::array<std::optional<std::string>, WINDOWS + 1> cards;
    bool cardsChanged = false;
    for (int window = 1; window <= WINDOWS; ++window) {
        cards[window] = cardInWindow(now, window);
        if (cards[window] && cards[window] != cardInWindow(before, window)) cardsChanged = true;
    }
    for (int window = 1; window <= WINDOWS; ++window) {
        if (!cards[window]) continue;
        const bool held = windowHeld(now, window);
        if (cardsChanged)
            lines.push_back(windowLine(window, *cards[window], held ? "held" : ""));
        else if (held != windowHeld(before, window))
            lines.push_back(windowLine(window, *cards[window], held ? "held" : "not held"));
    }
    const std::string bet = badgeWords(now, BET_BADGE, "bet");
    if (bet != badgeWords(before, BET_BADGE, "bet")) addLine(lines, bet);
    const std::string bank = badgeWords(now, BANK_BADGE, "bank");
    if (bank != badgeWords(before, BANK_BADGE, "bank")) addLine(lines, bank);
    for (const TextRegion& panel : SIDE_PANELS) addRegionChanges(lines, before, now, panel, typing);
    addRegionChanges(lines, before, now, MESSAGE_LINE, typing);
    return lines;
}

bool machineScreen(const View& view) {
    return view.mode == ScreenMode::GRAPHICS_EGA && view.rows == MACHINE_ROWS;
}

// What changed since `before`; `typing` where the player types (a row of 0 for none).
std::vector<std::string> changes(const View& before, const View& now, TypingPoint typing) {
    if (machineScreen(now)) return machineChanges(before, now, typing);
    std::vector<std::string> lines;
    for (int row = 1; row <= now.rows; ++row)
        addLine(lines, changedRow(before, now, row, 1, TEXT_COLUMNS, typing));
    return lines;
}

View blankLike(const View& view) {
    View blank;
    blank.mode = view.mode;
    blank.rows = view.rows;
    return blank;
}

void announce(const Announcement& announcement) {
    if (announcement.lines.empty()) return;
    hostAnnounce(joinedLines(announcement), announcement.interrupt);
}

}  // namespace

void announcerScreenReplaced() {
    state.shadow.fill(ShadowCell{});
    state.replaced = true;
}

void announcerCharacterWritten(int row, int column, uint8_t code, uint8_t colour) {
    if (row < 1 || row > MOST_ROWS || column < 1 || column > TEXT_COLUMNS) return;
    state.shadow[(row - 1) * TEXT_COLUMNS + column - 1] = ShadowCell{code, colour};
}

void resetAnnouncer() {
    state = AnnouncerState{};
}

Announcement pendingAnnouncement() {
    const View now = readScreen();
    const View before = state.replaced ? blankLike(now) : state.said;
    return {changes(before, now, state.replaced ? TypingPoint{} : typingPoint()), state.replaced};
}

void announceAtWait() {
    // A game polling an unchanged screen has nothing new to say.
    if (!state.replaced && screen().revision == state.revisionSeen) return;
    const Announcement announcement = pendingAnnouncement();
    state.said = readScreen();
    state.replaced = false;
    state.revisionSeen = screen().revision;
    announce(announcement);
}

Announcement wholeScreenAnnouncement() {
    const View now = readScreen();
    return {changes(blankLike(now), now, TypingPoint{}), true};
}

Announcement windowsAndBankAnnouncement() {
    const View now = readScreen();
    // Away from the machine there are no windows: the screen as a whole is what there is.
    if (!machineScreen(now)) return wholeScreenAnnouncement();
    Announcement announcement{{}, true};
    for (int window = 1; window <= WINDOWS; ++window) {
        const std::optional<std::string> card = cardInWindow(now, window);
        announcement.lines.push_back(windowLine(window, card.value_or("empty"),
                                                card && windowHeld(now, window) ? "held" : ""));
    }
    addLine(announcement.lines, badgeWords(now, BANK_BADGE, "bank"));
    return announcement;
}

void announceWholeScreen() {
    announce(wholeScreenAnnouncement());
}

void announceWindowsAndBank() {
    announce(windowsAndBankAnnouncement());
}

std::string joinedLines(const Announcement& announcement) {
    std::string text;
    for (const std::string& line : announcement.lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}
