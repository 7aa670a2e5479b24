// Replaying the game headless to the moment a capture shows, and holding the two side by side.
#include "moment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "cards/show_di.h"
#include "driver/main.h"
#include "driver/program_load.h"
#include "platform/headless/headless_host.h"
#include "platform/screen_model.h"

namespace fs = std::filesystem;

namespace {

// The game waits for a key once it polls this many times in a row with nothing to give it.
constexpr int IDLE_POLLS_BEFORE_WAITING = 20;

// A scratch game folder as the current directory for as long as it lives.
class ScratchFolder {
public:
    // A constructor that throws never gets its destructor run, so the catch block below removes
    // the half-filled folder itself before passing the error on.
    explicit ScratchFolder(const fs::path& dataFolder) {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs a
        // writable buffer, and the string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "e2e_check.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        folder_ = pattern;
        try {
            // The same files the real game folder starts with: every .DAT of the data folder.
            for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder))
                if (entry.is_regular_file() && entry.path().extension() == ".DAT")
                    fs::copy_file(entry.path(), folder_ / entry.path().filename());
            // Changing directory comes last: if any earlier step fails, the process is still where
            // it was and there is only the folder to remove.
            previous_ = fs::current_path();
            fs::current_path(folder_);
        } catch (...) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
            throw;
        }
    }
    // The old directory is restored before the scratch folder is deleted, so the process is not
    // left standing in a removed folder. The error_code overloads keep file system errors from
    // being thrown out of a destructor.
    ~ScratchFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(folder_, ignored);
    }
    // A copy would delete the same folder a second time and restore the directory twice.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    fs::path folder_;
    fs::path previous_;
};

// Looks at the top level only and skips subfolders. Files are read in binary mode, so the contents
// are the exact bytes on disk.
std::map<std::string, std::string> filesOfFolder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>());
    }
    return files;
}

}  // namespace

std::vector<std::string> parseKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            keys.emplace_back(1, text[i]);
            continue;
        }
        // This steps from the backslash to the escape letter, and the loop's own increment then
        // moves past that letter.
        if (++i == text.size()) throw std::invalid_argument("the keys end in a lone backslash");
        switch (text[i]) {
            case 'r':
                keys.emplace_back(1, '\r');
                break;
            case 'e':
                keys.emplace_back(1, '\x1B');
                break;
            case '\\':
                keys.emplace_back(1, '\\');
                break;
            default:
                throw std::invalid_argument(std::string("unknown key escape \\") + text[i]);
        }
    }
    return keys;
}

// Tries the four combinations of blink and cursor and drops frames equal to one already kept, so a
// screen with nothing blinking and no visible cursor gives a single phase. The first entry is
// always the frame with blink on and the cursor off.
std::vector<ColourFrame> currentPhases() {
    std::vector<ColourFrame> phases;
    for (bool blinkOn : {true, false}) {
        for (bool cursorOn : {false, true}) {
            const ColourFrame& frame = displayedFrame(blinkOn, cursorOn);
            bool known = false;
            for (const ColourFrame& phase : phases) known = known || phase == frame;
            if (!known) phases.push_back(frame);
        }
    }
    return phases;
}

// The key script and clock are set before runProgram, since that call returns or throws only when
// the game has ended or run out of keys. The screen and the files are then read while the scratch
// folder still exists; it is removed on return.
HeadlessMoment playToMoment(const std::string& dataFolder, const std::vector<std::string>& keys,
                            const std::array<ReadCard, 5>* cards, double stoppedTimeOfDay) {
    const fs::path data = fs::absolute(dataFolder);
    ScratchFolder scratch(data);
    resetToProgramLoad();
    headless::setIdlePollLimit(IDLE_POLLS_BEFORE_WAITING);
    // A negative time, the default, leaves the clock alone.
    if (stoppedTimeOfDay >= 0) headless::stopTimeOfDay(stoppedTimeOfDay);
    headless::typeWhenIdle(keys);
    HeadlessMoment moment;
    try {
        moment.exitCode = runProgram();
    } catch (const headless::ScriptExhausted&) {
        // Running out of keys arrives as an exception out of runProgram and is the normal way to
        // stop here; exitCode then keeps its 0 and means nothing.
        moment.waiting = true;
    }
    // Redrawing must come before currentPhases, or the phases would still show the cards the
    // replay dealt. Windows count from 1 and the array from 0.
    if (cards) {
        for (int window = 1; window <= 5; ++window) {
            const ReadCard& card = (*cards)[window - 1];
            showCard(window, 1, card.rank, card.suit);
        }
    }
    moment.phases = currentPhases();
    moment.files = filesOfFolder(fs::current_path());
    return moment;
}

// Counts every differing pixel but stores no more than `listed` of them. On a tie the earlier
// phase wins: counts of 12, 3 and 3 give phase 1.
Comparison compareWithPhases(const RgbFrame& captured, const std::vector<ColourFrame>& phases,
                             std::size_t listed) {
    if (phases.empty()) throw std::invalid_argument("no headless frame to compare with");
    Comparison best;
    bool first = true;
    for (std::size_t p = 0; p < phases.size(); ++p) {
        Comparison c;
        c.phase = p;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * SCREEN_WIDTH + x;
                const int expected = phases[p][i] & 0x0F;
                if (captured[i] == EGA_PALETTE[expected]) continue;
                ++c.mismatchCount;
                if (c.first.size() < listed) c.first.push_back({x, y, captured[i], expected});
            }
        }
        // The flag makes the first phase count whatever its result, because the default
        // mismatchCount of 0 could never be beaten.
        if (first || c.mismatchCount < best.mismatchCount) best = c;
        first = false;
    }
    return best;
}

bool sameApartFromBlinking(const RgbFrame& a, const RgbFrame& b,
                           const std::vector<ColourFrame>& phases) {
    if (phases.empty()) throw std::invalid_argument("no headless frame to compare with");
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        bool blinking = false;
        // A pixel blinks if any phase differs there from phase 0. With a single phase no pixel
        // does, so the captures must then match exactly. At a blinking pixel any two colours are
        // accepted.
        for (const ColourFrame& phase : phases) blinking = blinking || phase[i] != phases[0][i];
        if (!blinking) return false;
    }
    return true;
}

ColourFrame coloursOf(const RgbFrame& captured) {
    ColourFrame colours{};
    for (std::size_t i = 0; i < captured.size(); ++i) {
        const int index = paletteIndex(captured[i]);
        // paletteIndex gives -1 for a colour outside the palette; 15 stands in for it, so the
        // result holds only 0 to 15.
        colours[i] = static_cast<uint8_t>(index < 0 ? 15 : index);
    }
    return colours;
}
