// The search runs the round once per try in a child process forked at the wait before it, so that
// the game up to there is played only once.
#include "time_search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/game_state.h"
#include "hands/ck_hands.h"
#include "platform/headless/headless_host.h"

namespace {

constexpr int FINDS_WANTED = 1;
// One idle poll of the headless host, the step by which a player's wait can be longer.
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int LONGEST_DELAY_FRAMES = 60 * 60 * 60;
constexpr int CHILDREN_AT_ONCE = 3;

struct Search {
    const KeyScript* script = nullptr;
    int reading = 0;
    int want = 0;
    std::size_t betLine = SIZE_MAX;  // the typing line whose keys lead to the reading
    int delay = 0;                   // frames, in a child
    int reportTo = -1;               // the child's pipe
};
Search search;

// In a child at the wait after the deal: every choice of held windows, scored by the game.
void scoreHolds() {
    const GameState dealt = gameState;
    std::string found;
    for (int held = 0; held < 32; ++held) {
        int next = 6;
        for (int w = 1; w <= WINDOWS; ++w) {
            const bool keep = (held >> (w - 1)) & 1;
            gameState.cardRank[w] = dealt.cardRank[keep ? w : next];
            gameState.cardSuit[w] = dealt.cardSuit[keep ? w : next];
            if (!keep) ++next;
        }
        std::string work, pairs, three, straight, flush;
        gameState.payMultiple = 0;
        evaluateHand(work, pairs, three, straight, flush);
        if (gameState.payMultiple != search.want) continue;
        found += " hold";
        if (held == 0) found += " none";
        for (int w = 1; w <= WINDOWS; ++w)
            if ((held >> (w - 1)) & 1) found += " " + std::to_string(w);
        found += ";";
        break;
    }
    const std::string line = std::to_string(search.delay) + found + "\n";
    if (write(search.reportTo, line.data(), line.size()) < 0) _exit(2);
    _exit(0);
}

// The script line that makes the wait before the round that much longer.
std::string afterLine(int delay) {
    char text[48];
    std::snprintf(text, sizeof text, "after %.4f", (delay - 0.5) * FRAME_SECONDS);
    return text;
}

void scoreAtNextWait(int reading) {
    if (reading == search.reading) headless::whenWaiting(scoreHolds);
}

// Forks the child of one try: 0 in the child, which types the line that much later.
pid_t startTry(int delay, ScriptedKeys& keys, int& readEnd) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        search.delay = delay;
        search.reportTo = ends[1];
        whenScriptLine(nullptr);
        keys.after = (delay - 0.5) * FRAME_SECONDS;
        headless::whenClockRead(scoreAtNextWait);
        return 0;
    }
    close(ends[1]);
    readEnd = ends[0];
    return child;
}

std::string finishTry(pid_t child, int readEnd) {
    std::string line;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(readEnd, buffer, sizeof buffer)) > 0) line.append(buffer, got);
    close(readEnd);
    int status = 0;
    waitpid(child, &status, 0);
    return line;
}

void tryDelays(std::size_t index, ScriptedKeys& keys) {
    if (index != search.betLine) return;
    int finds = 0;
    struct Running {
        pid_t child;
        int readEnd;
    };
    std::vector<Running> running;
    const auto collect = [&](const Running& r) {
        const std::string line = finishTry(r.child, r.readEnd);
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) return;
        const int delay = std::stoi(line.substr(0, blank));
        std::printf("%s (%d frames):%s", afterLine(delay).c_str(), delay,
                    line.substr(blank).c_str());
        ++finds;
    };
    for (int delay = 1; delay < LONGEST_DELAY_FRAMES && finds < FINDS_WANTED; ++delay) {
        Running r{};
        r.child = startTry(delay, keys, r.readEnd);
        if (r.child == 0) return;  // the child plays on
        if (r.child < 0) break;
        running.push_back(r);
        if (running.size() == CHILDREN_AT_ONCE) {
            collect(running.front());
            running.erase(running.begin());
        }
    }
    for (const Running& r : running) collect(r);
    std::fflush(stdout);
    _exit(finds > 0 ? 0 : 1);
}

void findBetLine(int reading) {
    if (reading == search.reading && search.betLine == SIZE_MAX)
        search.betLine = scriptLinesTyped() - 1;
}

void prepareFirstPass() {
    headless::whenClockRead(findBetLine);
}

void prepareSecondPass() {
    whenScriptLine(tryDelays);
}

}  // namespace

int searchTimes(const KeyScript& script, int reading, int wantMultiple) {
    search = Search{&script, reading, wantMultiple};
    // First where the reading comes, then the tries, forked at the wait before it.
    recordKeyScript(script, prepareFirstPass);
    if (search.betLine == SIZE_MAX) {
        std::fprintf(stderr, "replay: the script reads the time of day fewer than %d times\n",
                     reading);
        return 1;
    }
    recordKeyScript(script, prepareSecondPass);
    return 1;
}
