// A source of the game's layers in miniature: what the game may use compiles, and PROBE_CALL,
// when given, is one call of the C library that must not.
#include <algorithm>
#include <string>
#include <vector>

int probe() {
    std::vector<int> values = {3, 1, 2};
    std::sort(values.begin(), values.end());
    const std::string text = std::to_string(*std::find(values.begin(), values.end(), 2));
#ifdef PROBE_CALL
    (void)PROBE_CALL;
#endif
    return static_cast<int>(text.size());
}
