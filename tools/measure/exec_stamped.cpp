// Starts a program with the wall-clock time of the moment just before it in the environment
// (MARLOVINTA_EXEC_TIME, nanoseconds), for the first-present shim: exec_stamped program [args].
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: exec_stamped program [arguments]\n");
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string stamp =
        std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    setenv("MARLOVINTA_EXEC_TIME", stamp.c_str(), 1);
    execvp(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
