// The game's files: one-line text records in the current directory (numbers as plain digits,
// texts in double quotes, commas between the fields, CR LF at the end). Every failure becomes a
// run-time error with its fixed number, and every write replaces the whole file atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// One field as read: the characters between the quotes of a quoted field, or the characters up
// to the next comma or line end of an unquoted one.
struct RecordField {
    std::string text;
    bool quoted = false;
};

// The fields of one file, in order, with the file's name, which the errors of taking them apart
// carry. It is the list of fields itself (a value, never deleted through the list).
struct RecordFile : std::vector<RecordField> {
    std::string fileName;
};

// Every field of the file, in order; a line end ends a field as a comma does. A missing file is
// error 53, a missing folder 76, a line longer than 32,767 characters 14 (the other failures as
// readSmallFile). Only the first 64 KiB of a file are read.
RecordFile readRecordFile(const std::string& fileName);

// Field `index` (from 0) read as a number: surrounding blanks are allowed and an empty unquoted
// field is 0. No such field, or text that is no number, is error 62; a value too big for a single
// (or, for readRecordInteger, for a 16-bit integer after rounding) is error 6. The error names
// the file the fields came from.
float readRecordSingle(const RecordFile& file, std::size_t index);
int16_t readRecordInteger(const RecordFile& file, std::size_t index);
// Field `index` as a text; no such field is error 62.
std::string readRecordText(const RecordFile& file, std::size_t index);

// The same for fields that came from no file: their errors name none.
float readRecordSingle(const std::vector<RecordField>& fields, std::size_t index);
int16_t readRecordInteger(const std::vector<RecordField>& fields, std::size_t index);
std::string readRecordText(const std::vector<RecordField>& fields, std::size_t index);

// A number as the files hold it: plain digits (with a point only when it has a fraction).
std::string numberField(float value);
// A text between double quotes. The format cannot hold a double quote inside a text, so one
// becomes an apostrophe.
std::string textField(std::string_view text);

// Makes `fileName` hold exactly one line: the fields joined by commas, then CR LF. The line
// replaces the old content atomically (replaceFile).
void writeRecordFile(const std::string& fileName, const std::vector<std::string>& fields);
