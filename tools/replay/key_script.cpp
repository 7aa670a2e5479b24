// Playing a key script on the headless host with the recording on.
#include "key_script.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "driver/game_files.h"
#include "driver/main.h"
#include "driver/program_load.h"
#include "platform/headless/headless_host.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "platform/recording.h"
#include "platform/text_lines.h"
#include "replay_run.h"

namespace fs = std::filesystem;

namespace {

// Polls of an empty keyboard, after the script ran out, before the game counts as waiting.
constexpr int IDLE_POLLS_AT_THE_END = 3;

// Both halves are copied into strings of their own, so the caller can split again and assign the
// results over them.
std::pair<std::string, std::string> splitWord(std::string_view text) {
    const auto [word, rest] = firstWord(text);
    return {std::string(word), std::string(rest)};
}

// The keys of "type ...", "line ..." or "keys ..."; false for another word.
bool keysOf(const std::string& word, const std::string& rest, std::vector<std::string>& keys,
            int line) {
    if (word == "type" || word == "line") {
        // Each character becomes a key of its own: "line AB" gives "A", "B" and a carriage return.
        for (char c : rest) keys.emplace_back(1, c);
        if (word == "line") keys.emplace_back("\r");
        return true;
    }
    if (word != "keys") return false;
    std::istringstream names(rest);
    std::string name;
    while (names >> name) {
        std::string key = keyFromName(name);
        // An empty answer from keyFromName() means an unknown name. It is refused while the script
        // is read, before any game starts.
        if (key.empty()) throw RecordingError(line, "no key is called " + quoteBytes(name));
        keys.push_back(std::move(key));
    }
    return true;
}

// What typeNextWait() works from. next is the index of the first line not yet typed, and grows as
// waits use lines up.
struct Player {
    std::vector<ScriptedKeys> typing;
    std::size_t next = 0;
    void (*beforeLine)(std::size_t index, ScriptedKeys& keys) = nullptr;
};
// Global because typeNextWait() is handed over as a plain function without arguments, and has no
// other way to reach the script.
Player player;

// Timed keys are single characters (the script's reader saw to it).
std::string timedKeys(const ScriptedKeys& typed) {
    std::string keys;
    for (const std::string& key : typed.keys) keys += key;
    return keys;
}

// At a wait: the next line's keys go in at once (or that long into the wait), and the "during"
// lines after it are timed from there.
void typeNextWait() {
    auto& typing = player.typing;
    if (player.next >= typing.size()) return;
    // Called before the line is read below, so the keys it changes are the ones typed. It gets the
    // line a wait starts with, not the "during" lines taken in the loop.
    if (player.beforeLine != nullptr) player.beforeLine(player.next, typing[player.next]);
    const ScriptedKeys& now = typing[player.next++];
    double when = headless::now() + now.after;
    if (now.after > 0) {
        headless::typeAt(when, timedKeys(now));
    } else {
        for (const std::string& key : now.keys) typeAheadPush(key);
    }
    // Each delay counts from the line before it: after a line typed at once, "during" lines of 0.5
    // and 0.25 are typed 0.5 and 0.75 seconds from now. They are all scheduled at this wait, so
    // the next wait starts with the line after them.
    while (player.next < typing.size() && typing[player.next].during >= 0) {
        when += typing[player.next].during;
        headless::typeAt(when, timedKeys(typing[player.next]));
        ++player.next;
    }
}

}  // namespace

void whenScriptLine(void (*beforeLine)(std::size_t index, ScriptedKeys& keys)) {
    // Set this before recordKeyScript(). A run that reaches its clean-up resets player and forgets
    // the function, so it holds for one run.
    player.beforeLine = beforeLine;
}

std::size_t scriptLinesTyped() {
    // Counts "during" lines too. It has a meaning only while the game runs, as the clean-up after
    // a run puts it back to 0.
    return player.next;
}

KeyScript parseKeyScript(const std::string& text, const std::string& shippedDataFolder) {
    KeyScript script;
    for (const char* name : SHIPPED_FILES)
        script.files.push_back(
            {name, readWholeFile((fs::path(shippedDataFolder) / name).string()), 0});
    int line = 0;
    // Where each named file is in script.files; a file replaced or removed leaves a gap (no
    // name) there, closed at the end, so that each line costs the same however many came before.
    std::unordered_map<std::string, std::size_t> fileAt;
    for (std::size_t i = 0; i < script.files.size(); ++i) fileAt[script.files[i].name] = i;
    // Sets a file, or removes it when bytes is empty. line is captured by reference, so an error
    // names the script line being read at that moment.
    const auto setFile = [&](const std::string& name, std::optional<std::string> bytes) {
        if (!isRecordableFileName(name))
            throw RecordingError(line, quoteBytes(name) + " is no game file name");
        if (const auto was = fileAt.find(name); was != fileAt.end()) {
            // Clearing the name leaves the other positions in fileAt valid, where erasing the
            // entry would shift them. A replaced file is added again at the end, with the line
            // that set it.
            script.files[was->second].name.clear();
            fileAt.erase(was);
        }
        if (!bytes) return;
        fileAt[name] = script.files.size();
        script.files.push_back({name, std::move(*bytes), line});
    };
    for (const TextLine& textLine : textLines(text)) {
        line = textLine.number;
        const std::string_view content = textLine.content;
        if (isBlankOrComment(content)) continue;
        auto [word, rest] = splitWord(content);
        ScriptedKeys typed;
        typed.line = line;
        if (word == "time") {
            // The recording's own reader checks the form.
            try {
                // Builds a recording of just a header and this line, and takes the time from the
                // parsed result.
                script.startHundredths =
                    parseRecording(recordingHeaderLine() + "time " + rest + "\n")
                        .times.at(0)
                        .hundredths;
            } catch (const RecordingError& error) {
                // The caught error counts lines in the small recording built above, so only its
                // reason is kept and the script's line number is put in.
                throw RecordingError(line, error.why);
            }
            continue;
        }
        if (word == "file" || word == "nofile") {
            auto [name, bytes] = splitWord(rest);
            const bool present = word == "file";
            try {
                setFile(name, present ? std::optional(unquoteBytes(bytes)) : std::nullopt);
            } catch (const std::invalid_argument& error) {
                throw RecordingError(line, error.what());
            }
            continue;
        }
        if (word == "during" || word == "after") {
            auto [seconds, keys] = splitWord(rest);
            // Stays -1 when stod() throws, so text that is no number fails the range check below.
            double value = -1;
            try {
                value = std::stod(seconds);
            } catch (const std::exception&) {
            }
            // Written as a negated range so that "nan", which stod() accepts, is refused as well:
            // every comparison with it is false.
            if (!(value >= 0 && value < 3600))
                throw RecordingError(line, word + " needs the seconds to wait (0 to 3600)");
            (word == "during" ? typed.during : typed.after) = value;
            // What follows the seconds is a key line of its own. "after 1.5 line AB" splits into
            // "1.5" and "line AB", and then word is "line" and rest is "AB".
            std::tie(word, rest) = splitWord(keys);
        }
        if (!keysOf(word, rest, typed.keys, line))
            throw RecordingError(line, "unknown line " + quoteBytes(content));
        // "after 0" is not timed, as its keys go in at once, while "during 0" is. Timed keys are
        // joined into one string by timedKeys(), where a key of several characters would lose its
        // bounds.
        const bool timed = typed.after > 0 || typed.during >= 0;
        for (const std::string& key : typed.keys)
            if (timed && key.size() != 1)
                throw RecordingError(line, "an extended key can only be typed at once at a wait");
        script.typing.push_back(std::move(typed));
    }
    // The gaps go only now: fileAt holds positions, which this changes.
    std::erase_if(script.files, [](const RecordedFile& file) { return file.name.empty(); });
    return script;
}

ScriptRun recordKeyScript(const KeyScript& script, void (*prepare)()) {
    ScratchGameFolder scratch;
    writeGameFiles(script.files);
    resetToProgramLoad();
    headless::setTimeOfDay(script.startHundredths / 100.0);
    headless::setIdlePollLimit(IDLE_POLLS_AT_THE_END);
    // A copy, because the function set by whenScriptLine() may change the keys while the script
    // itself is const.
    player.typing = script.typing;
    player.next = 0;
    headless::whenScriptEmpty(typeNextWait);
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream allocates buffer as it grows. buffer and size are up to date only after a flush
    // or a close, and the memory is freed here by hand.
    std::FILE* out = open_memstream(&buffer, &size);
    if (out == nullptr) throw std::runtime_error("cannot hold the recording in memory");
    startRecording(out);
    if (recordRunStart(GAME_FILES) != 0) {
        std::fclose(out);
        std::free(buffer);
        throw std::runtime_error("cannot hold the recording in memory");
    }
    startCheckpoints({});
    // Runs with recording and checkpoints already on, just before the program starts.
    if (prepare != nullptr) prepare();
    int exitCode = 0;
    std::string ending;
    try {
        exitCode = runProgram();
        stopRecording(exitCode);
        ending = "the game ended with exit code " + std::to_string(exitCode);
        checkpointGameEnd(exitCode);
    } catch (const headless::ScriptExhausted&) {
        // The script ends while the game waits: the recording ends there too, and its replay
        // stops at the same wait.
        ending = "stopped at checkpoint " + std::to_string(checkpointCount()) +
                 ": the recording has no more keys";
    }
    ScriptRun result;
    result.checkpoints = finishCheckpoints(ending).checkpoints;
    // Counted before player is reset, which would set next back to 0.
    const std::size_t left = script.typing.size() - player.next;
    player = Player{};
    resetToProgramLoad();
    // The close brings buffer and size up to date, so it has to come before they are read.
    std::fclose(out);
    result.recording.assign(buffer, size);
    std::free(buffer);
    // Left until the stream, the buffer and the player are cleared away, so that throwing leaves
    // nothing behind. Lines are left when the game ended before it had waited often enough to take
    // them all.
    if (left != 0)
        throw std::runtime_error("the game ended (exit code " + std::to_string(exitCode) +
                                 ") with " + std::to_string(left) + " lines of keys left");
    return result;
}
