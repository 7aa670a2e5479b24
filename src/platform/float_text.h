// Floats as the shortest text that reads back as the same float, in fixed notation (no
// exponent), as std::to_chars writes them; also where the C++ library lacks that overload.
#pragma once

#include <string>

// With the C++ library's std::to_chars where it has the floating-point overloads, otherwise with
// shortestFixedBySearch.
std::string shortestFixed(float value);

// The same text found with printf: a whole number exactly, digit for digit; any other value in
// the fewest significant digits that read back as it. Finite values only.
std::string shortestFixedBySearch(float value);
