// What the services drew and sounded, in order: every drawing operation and every scheduled
// sound folds into one digest with its arguments, so that a checkpoint sees a change of order or
// content between two waits even where the screen ends up the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One argument of an operation: a number, a number the caller left out, or a text.
struct OperationArgument {
    OperationArgument(const char* label, int64_t number);
    OperationArgument(const char* label, std::optional<int> number);
    OperationArgument(const char* label, std::string_view text);

    const char* label;  // for the readable log only
    enum class Kind : uint8_t { number, absent, text } kind;
    int64_t number = 0;
    std::string_view text;
};

// A 64-bit FNV-1a digest of the operations since the last restart, and how many there were.
struct OperationDigest {
    uint64_t value;
    uint64_t count;
};

// Folds one operation into the digest (and the log, when one is kept).
void foldOperation(std::string_view name, std::initializer_list<OperationArgument> arguments);

OperationDigest operationDigest();
// Starts a new digest, and a new log when one is kept.
void restartOperationDigest();

// Keeps the operations since the last restart as readable lines, the first `limit` of them
// (0 keeps none): the tools' way to tell which operation differs.
void keepOperationLog(std::size_t limit);
const std::vector<std::string>& operationLog();
