// The SDL host: to be written.
#include <chrono>
#include <thread>

#include "driver/main.h"
#include "platform/host.h"

namespace {
auto startTime = std::chrono::steady_clock::now();
}

void hostStart() {}
void hostStop() {}
void hostHoldFinalScreen() {}
void hostPresent() {}
void hostPumpInput() {}
void hostIdle() { std::this_thread::sleep_for(std::chrono::milliseconds(16)); }
double hostNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
}
void hostWaitUntil(double when) {
    while (hostNow() < when) std::this_thread::sleep_for(std::chrono::microseconds(200));
}
double hostTimeOfDay() { return 0; }
void hostScheduleSound(double, double, int) {}

int main() {
    hostStart();
    int code = runProgram();
    if (code != 0) hostHoldFinalScreen();
    hostStop();
    return code;
}
