// The top ten table: the ten best final banks with the players' first names, recorded in
// TOPSCORE.DAT and shown as a full screen.
#include <array>
#include <string>
#include <vector>

#include "driver/game_files.h"
#include "driver/game_state.h"
#include "driver/records.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

constexpr int ENTRIES = 10;

// A score of 0 marks an empty entry, whose name is empty.
struct TopTenEntry {
    float score = 0;
    std::string name;
};
using TopTenTable = std::array<TopTenEntry, ENTRIES>;

constexpr PlacedText HIT_ANY_KEY[] = {
    // row column fg bg text
    {3, 6, 4, 0, "HIT ANY KEY"},
};
constexpr PlacedText HEADER_TEXTS[] = {
    // row column fg bg text
    {3, 21, 14, 6, "*                                       *"},
    {3, 24, 0, 6, "T H E   T O P   T E N   S C O R E S"},
};

// Where the parts of an entry's box go, in the left column (odd ranks) and the right (even).
struct BoxColumns {
    int panel;
    int stars;
    int label;
    int tenthLabel;  // "10TH" is one character wider and starts one column earlier on the right
    int nameSum;     // the name starts at (nameSum - length) / 2, centred in the box
    int score;
    int lastCell;  // the last cell before the closing star
};
constexpr BoxColumns BOX_COLUMNS[2] = {
    // panel stars label tenth name score last
    {4, 5, 7, 7, 57, 12, 35},
    {45, 46, 48, 47, 139, 53, 76},
};
constexpr const char* BOX_STARS = "*                              *";
constexpr const char* RANK_LABELS[ENTRIES] = {"1ST", "2ND", "3RD", "4TH", "5TH",
                                              "6TH", "7TH", "8TH", "9TH", "10TH"};
constexpr const char* SCORE_PICTURE = "###,###";

TopTenTable readTopTen() {
    const RecordFile topScores = readRecordFile(TOP_SCORE_FILE);
    TopTenTable table;
    for (int i = 0; i < ENTRIES; ++i) {
        table[i].score = readRecordSingle(topScores, 2 * i);
        table[i].name = readRecordText(topScores, 2 * i + 1);
    }
    return table;
}

void writeTopTen(const TopTenTable& table) {
    std::vector<std::string> fields;
    for (const TopTenEntry& entry : table) {
        fields.push_back(numberField(entry.score));
        fields.push_back(textField(entry.name));
    }
    writeRecordFile(TOP_SCORE_FILE, fields);
}

// The rank (1 to 10) a bank takes in the table, or 0 when it does not enter. A bank equal to a
// score goes ahead of it, unless the entry after that score is empty: then it takes the empty one.
int rankForBank(const TopTenTable& table, float bank) {
    auto score = [&](int rank) { return table[rank - 1].score; };
    if (score(1) == 0 || bank > score(1)) return 1;
    for (int k = 1; k < ENTRIES; ++k) {
        if (score(k + 1) == 0) return k + 1;
        if (bank == score(k)) return k;
        if (bank > score(k + 1)) return k + 1;
    }
    return 0;
}

void recordBank() {
    const float bank = gameState.bank;
    const std::string name = readRecordText(readRecordFile(NAME_FILE), 0);
    TopTenTable table = readTopTen();
    if (int rank = rankForBank(table, bank); rank > 0) {
        // The entries from that rank move down one place and the tenth falls out.
        for (int i = ENTRIES - 1; i >= rank; --i) table[i] = table[i - 1];
        table[rank - 1] = TopTenEntry{bank, name};
    }
    writeTopTen(table);
}

void showEntry(int rank, const TopTenEntry& entry) {
    const BoxColumns& box = BOX_COLUMNS[(rank - 1) % 2];
    const int row = 6 + 4 * ((rank - 1) / 2);
    drawPanel(row, box.panel, 34, 4, 14, 6, SINGLE_LINE);
    locate(row + 1, box.stars);
    setColor(14, 6);
    printText(BOX_STARS, Ending::newline);
    locate(row + 1, rank == ENTRIES ? box.tenthLabel : box.label);
    setColor(0, 6);
    printText(RANK_LABELS[rank - 1], Ending::newline);

    // A score too wide for its picture (only an edited file holds one) is written in full from
    // the score's column, and the name then moves to the right of it.
    std::string score = entry.score != 0 ? formatUsing(SCORE_PICTURE, entry.score) : "";
    int scoreEnd = box.score + static_cast<int>(score.size()) - 1;
    if (scoreEnd > box.lastCell) {
        score.resize(static_cast<std::size_t>(box.lastCell - box.score + 1));
        scoreEnd = box.lastCell;
    }
    std::string name = entry.name.substr(0, LONGEST_NAME);
    int nameColumn = (box.nameSum - static_cast<int>(name.size())) / 2;
    if (score.size() > 7 && nameColumn <= scoreEnd + 1) nameColumn = scoreEnd + 2;
    if (nameColumn > box.lastCell) {
        name.clear();
    } else {
        name.resize(std::min(name.size(), static_cast<std::size_t>(box.lastCell - nameColumn + 1)));
    }
    locate(row + 1, std::min(nameColumn, box.lastCell));
    setColor(0, 6);
    printText(name, Ending::newline);
    if (!score.empty()) {
        locate(row + 1, box.score);
        setColor(0, 6);
        printText(score, Ending::newline);
    }
}

void showTopTen() {
    startTextScreen();
    const TopTenTable table = readTopTen();
    printTexts(HIT_ANY_KEY);
    drawPanel(2, 20, 43, 4, 14, 6, SINGLE_LINE);
    printTexts(HEADER_TEXTS);
    for (int rank = 1; rank <= ENTRIES; ++rank) showEntry(rank, table[rank - 1]);
    waitForKey();
}

}  // namespace

void updateTopTen(std::string& topTenMode) {
    const std::string mode = topTenMode;
    if (mode != TOP_TEN_SHOW_ONLY) recordBank();
    if (mode != TOP_TEN_RECORD_ONLY) showTopTen();
    topTenMode.clear();
}

void clearTopTen() {
    writeTopTen(TopTenTable{});
}
