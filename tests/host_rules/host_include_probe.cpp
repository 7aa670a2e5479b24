// Includes PROBE_HEADER, compiled with the include view of one target: a header that the target
// must not see fails to be found.
#include PROBE_HEADER

int main() {
    return 0;
}
