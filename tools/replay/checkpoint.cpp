// Writing down a checkpoint: the screen as text and colours, the sounds, the passes, the files.
#include "checkpoint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/draw_digest.h"
#include "platform/game_folder.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/screen_readback.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "platform/recording_file.h"
#include "platform/screen_model.h"
#include "replay_run.h"

namespace {

// One row: its characters (code page 437 shown as Unicode, code 0 as a blank), trailing blanks
// left out; then its colours as runs of "value*count": the attribute byte in text mode, the
// colour of the glyph's pixels in graphics mode (0 for a blank cell).
std::string describeRow(int row) {
    const ScreenModel& s = screen();
    std::string text;
    std::string colours;
    int runValue = -1;
    int runLength = 0;
    const auto endRun = [&] {
        if (runLength == 0) return;
        char run[16];
        std::snprintf(run, sizeof run, " %02X*%d", runValue, runLength);
        colours += run;
    };
    std::string cells;
    for (int column = 1; column <= TEXT_COLUMNS; ++column) {
        const auto code = static_cast<uint8_t>(headless::charAt(row, column));
        appendUtf8(cells, code == 0 ? U' ' : CP437_UNICODE[code]);
        const int value = s.mode == ScreenMode::TEXT_80x25
                              ? s.cells[(row - 1) * TEXT_COLUMNS + (column - 1)].attribute
                              : headless::colourAt(row, column);
        if (value != runValue) {
            endRun();
            runValue = value;
            runLength = 0;
        }
        ++runLength;
    }
    endRun();
    while (!cells.empty() && cells.back() == ' ') cells.pop_back();
    char number[16];
    std::snprintf(number, sizeof number, "%02d", row);
    return std::string("row ") + number + " |" + cells + "\ncolours " + number + colours + "\n";
}

std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds * 1000.0);
    return text;
}

}  // namespace

uint64_t pictureDigest() {
    uint64_t digest = 0xCBF29CE484222325ull;
    for (uint8_t colour : displayedFrame(true, false)) {
        digest ^= colour;
        digest *= 0x100000001B3ull;
    }
    return digest;
}

std::map<std::string, std::string> gameFolderFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name == LOCK_FILE_NAME || !entry.is_regular_file()) continue;
        files[name] = readWholeFile(entry.path().string());
    }
    return files;
}

std::string describeCheckpoint(const std::string& title, CheckpointBasis& basis) {
    const ScreenModel& s = screen();
    std::string text = title + "\n";
    char line[160];
    std::snprintf(line, sizeof line, "screen %s %dx%d, cursor %d,%d %s, picture %016llx\n",
                  s.mode == ScreenMode::TEXT_80x25 ? "text" : "graphics", s.columns, s.rows,
                  s.cursorRow, s.cursorColumn, s.cursorVisible ? "shown" : "hidden",
                  static_cast<unsigned long long>(pictureDigest()));
    text += line;
    // Every write to the screen counts, so that a drawing dropped or repeated shows even where
    // the picture ends up the same.
    text += "drawn " + std::to_string(s.revision - basis.revision) + " screen changes\n";
    // What was drawn and sounded, in order and with every argument, so that a change of order
    // or a colour set and set back shows even where the count and the screen are the same.
    const OperationDigest operations = operationDigest();
    std::snprintf(line, sizeof line, "operations %llu, digest %016llx\n",
                  static_cast<unsigned long long>(operations.count),
                  static_cast<unsigned long long>(operations.value));
    text += line;
    for (int row = 1; row <= s.rows; ++row) text += describeRow(row);

    // What a player who cannot see the screen was told, a line each, so that a change of
    // wording or order shows in review.
    const auto& announcements = headless::announcementLog();
    for (std::size_t i = basis.announcements; i < announcements.size(); ++i) {
        text += announcements[i].interrupt ? "announce, new screen\n" : "announce\n";
        std::size_t start = 0;
        const std::string& said = announcements[i].text;
        while (start <= said.size()) {
            const std::size_t end = std::min(said.find('\n', start), said.size());
            text += "say |" + said.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }

    const auto& sounds = headless::soundLog();
    for (std::size_t i = basis.sounds; i < sounds.size(); ++i) {
        const headless::SoundRecord& sound = sounds[i];
        text += "sound " + std::to_string(sound.frequency) + " Hz at +" +
                milliseconds(sound.start - basis.time) + " ms for " +
                milliseconds(sound.end - sound.start) + " ms\n";
    }
    const PaceCounts passes = paceCounts();
    std::snprintf(line, sizeof line, "passes %.0f single, %lld integer\n",
                  passes.singlePasses - basis.passes.singlePasses,
                  static_cast<long long>(passes.integerPasses - basis.passes.integerPasses));
    text += line;

    std::map<std::string, std::string> files = gameFolderFiles();
    for (const auto& [name, bytes] : files) {
        const auto before = basis.files.find(name);
        if (before == basis.files.end() || before->second != bytes)
            text += "file " + name + " " + quoteBytes(bytes) + "\n";
    }
    for (const auto& [name, bytes] : basis.files)
        if (!files.contains(name)) text += "file " + name + " removed\n";

    basis.time = headless::now();
    basis.sounds = sounds.size();
    basis.announcements = announcements.size();
    basis.revision = s.revision;
    basis.passes = passes;
    basis.files = std::move(files);
    restartOperationDigest();
    return text;
}
