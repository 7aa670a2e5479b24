// The fatal error report: the number to pass on, the maker's name, the alarm. It writes over
// whatever screen is showing, in its mode, and clears nothing.
#include "driver/fatal_error.h"

#include <string_view>

#include "driver/game_files.h"
#include "driver/game_state.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/text_screen.h"
#include "screens/design.h"

namespace {

// After the line of a missing file of the game: started by hand, the game was mostly started
// outside its game folder; started by the launcher, which had the folder ready, the file went
// while the game ran.
std::string missingFileAdvice(std::string_view gameFile) {
    if (!startedByLauncher())
        return " (the marlovinta launcher starts the game in its game folder)";
    if (gameFile == NAME_FILE)
        return " (it went from the game folder while the game ran; the next game writes it anew)";
    return " (it went from the game folder while the game ran; the next start of marlovinta puts "
           "the shipped one back)";
}

}  // namespace

std::string fatalErrorLine(const GameError& error) {
    const char* meaning = "run-time error";
    for (const ErrorMeaning& row : ERROR_MEANINGS)
        if (row.errorCode == error.errorCode) meaning = row.meaning;
    std::string line =
        "MARLOVINTA: error " + std::to_string(error.errorCode) + " (" + meaning + ")";
    if (error.fileName.empty()) return line;
    line += ": " + fullFileName(error.fileName);
    if (error.errorCode == FILE_NOT_FOUND) {
        for (const char* gameFile : GAME_FILES)
            if (error.fileName == gameFile) return line + missingFileAdvice(gameFile);
    }
    return line;
}

void reportFatalError(const GameError& error) {
    writeErrorLine(fatalErrorLine(error));
    reportFatalError(error.errorCode);
}

void reportFatalError(int16_t errorCode) {
    locate(1, 1);
    setColor(14, 0);
    printText(" SAVE THIS NUMBER -", Ending::none);
    printText(errorCode, Ending::none);
    locate(2, 1);
    setColor(14, 0);
    printText(" NOTIFY VELDRIMA       ", Ending::newline);
    locate(2, 18);
    setColor(4, 0);
    printText("<---- ", Ending::newline);
    // The alarm is the alert warble, and like it keeps quiet when the sound is off.
    if (gameState.soundOff == 0) playAlertCue();
}
