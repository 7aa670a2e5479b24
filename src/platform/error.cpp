// The line of a run-time error on the standard error stream.
#include "platform/error.h"

#include <cstdio>

void writeErrorLine(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
