// Holding a replay's checkpoints against the expected ones and telling the first difference in
// a form a person can read: which checkpoint, which rows, sounds, passes or files.
#pragma once

#include <string>

// "" when both texts are the same; otherwise the first checkpoint that differs, a summary of what
// differs in it and its differing lines ("-" expected, "+" replayed).
std::string firstDifference(const std::string& expected, const std::string& replayed);

// "" when both operation logs (ReplayOutcome::operations) are the same; otherwise the first
// operation that differs, named by its checkpoint and number, with the one expected, the one
// replayed and the operations just before it.
std::string firstOperationDifference(const std::string& expected, const std::string& replayed);
