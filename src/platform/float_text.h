// Floating-point numbers as text without an exponent: the shortest text that reads back as the
// same float, as std::to_chars writes it, and the digits of a whole number of any size; also
// where the C++ library lacks the floating-point std::to_chars.
#pragma once

#include <string>

// With the C++ library's std::to_chars where it has the floating-point overloads, otherwise with
// shortestFixedBySearch.
std::string shortestFixed(float value);

// The same text found with printf: a whole number exactly, digit for digit; any other value in
// the fewest significant digits that read back as it. Finite values only.
std::string shortestFixedBySearch(float value);

// Every digit of a whole number, however large (a single reaches 3.4e38): "-12", "0", "3402...".
std::string wholeNumberDigits(double whole);
