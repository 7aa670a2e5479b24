// The one-line record files of the game: reading their fields, writing them whole and atomically,
// and the error numbers of the failures.
#include "driver/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/error.h"

namespace {

constexpr char DOS_END_OF_FILE = 0x1A;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<RecordField> parseRecords(std::string_view text) {
    // Old editors may leave a DOS end-of-file mark; nothing after it belongs to the file.
    if (std::size_t mark = text.find(DOS_END_OF_FILE); mark != std::string_view::npos)
        text = text.substr(0, mark);
    std::vector<RecordField> fields;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool afterComma = false;  // a comma promises a field, even an empty one
    for (;;) {
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n || isLineEnd(text[i])) {
            if (afterComma) fields.push_back({});
            afterComma = false;
            if (i >= n) break;
            ++i;
            continue;
        }
        RecordField field;
        if (text[i] == '"') {
            field.quoted = true;
            std::size_t start = ++i;
            while (i < n && text[i] != '"' && !isLineEnd(text[i])) ++i;
            field.text = text.substr(start, i - start);
            if (i < n && text[i] == '"') ++i;
            // Whatever stands between the closing quote and the comma is not part of the text.
            while (i < n && text[i] != ',' && !isLineEnd(text[i])) ++i;
        } else {
            std::size_t start = i;
            while (i < n && text[i] != ',' && !isLineEnd(text[i])) ++i;
            field.text = trimBlanks(text.substr(start, i - start));
        }
        fields.push_back(std::move(field));
        afterComma = i < n && text[i] == ',';
        if (afterComma) ++i;
    }
    return fields;
}

// A plain decimal number: sign, digits with an optional point, optional exponent. Nothing else
// (no "inf", no hexadecimal), so that the conversion below only ever sees a number.
bool isPlainNumber(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

double readRecordNumber(const std::vector<RecordField>& fields, std::size_t index) {
    if (index >= fields.size()) raiseError(INPUT_PAST_END);
    const RecordField& field = fields[index];
    if (field.quoted) raiseError(INPUT_PAST_END);
    if (field.text.empty()) return 0;
    if (!isPlainNumber(field.text)) raiseError(INPUT_PAST_END);
    errno = 0;
    double value = std::strtod(field.text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(value)) raiseError(OVERFLOW_ERROR);
    return value;
}

bool folderMissing(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    // A folder that was removed while it was the current directory still answers, with no links.
    return stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_nlink == 0;
}

[[noreturn]] void raiseFileError(int errnoValue, FileRole role) {
    raiseError(fileErrorNumber(errnoValue, role));
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file a write really replaces: a link is followed, so that it stays a link.
std::string replacedPath(const std::string& fileName) {
    struct stat info {};
    if (lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(fileName.c_str(), nullptr)) {
            std::string path = real;
            std::free(real);
            return path;
        }
    }
    return fileName;
}

void syncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename is already done; a folder that cannot be synced only loses durability.
    (void)fsync(fd);
    close(fd);
}

}  // namespace

std::vector<RecordField> readRecordFile(const std::string& fileName) {
    int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT && folderMissing(fileName)) raiseError(PATH_NOT_FOUND);
        raiseFileError(error, FileRole::file);
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            close(fd);
            raiseFileError(error, FileRole::file);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return parseRecords(bytes);
}

float readRecordSingle(const std::vector<RecordField>& fields, std::size_t index) {
    double value = readRecordNumber(fields, index);
    if (std::fabs(value) > FLT_MAX) raiseError(OVERFLOW_ERROR);
    return static_cast<float>(value);
}

int16_t readRecordInteger(const std::vector<RecordField>& fields, std::size_t index) {
    // A value for an integer is rounded to the nearest whole number, halves away from zero.
    double value = std::round(readRecordNumber(fields, index));
    if (value < INT16_MIN || value > INT16_MAX) raiseError(OVERFLOW_ERROR);
    return static_cast<int16_t>(value);
}

std::string readRecordText(const std::vector<RecordField>& fields, std::size_t index) {
    if (index >= fields.size()) raiseError(INPUT_PAST_END);
    return fields[index].text;
}

std::string numberField(float value) {
    if (value == 0) return "0";  // also for -0
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, result.ptr);
}

std::string textField(std::string_view text) {
    std::string field = "\"";
    for (char c : text) field += c == '"' ? '\'' : c;
    field += '"';
    return field;
}

void writeRecordFile(const std::string& fileName, const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    line += "\r\n";

    const std::string target = replacedPath(fileName);
    std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    // The old file must be one we may write, as opening it for writing would require; a new
    // file only needs the folder.
    bool existed = false;
    mode_t mode = 0;
    int check = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (check >= 0) {
        struct stat info {};
        bool regular = fstat(check, &info) == 0 && S_ISREG(info.st_mode);
        close(check);
        // A device or pipe cannot be replaced by renaming a file over it.
        if (!regular) raiseError(PATH_FILE_ACCESS_ERROR);
        existed = true;
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        raiseFileError(errno, FileRole::file);
    } else if (folderMissing(target)) {
        raiseError(PATH_NOT_FOUND);
    }

    static unsigned counter = 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = (folder == "." ? std::string() : folder + "/") + "." + base + ".new-" +
                    std::to_string(getpid()) + "-" + std::to_string(++counter);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) raiseFileError(errno, FileRole::folder);
    }
    if (existed) (void)fchmod(fd, mode);

    auto fail = [&](int error, FileRole role) {
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        raiseFileError(error, role);
    };
    if (!writeAll(fd, line)) fail(errno, FileRole::file);
    if (fsync(fd) != 0) fail(errno, FileRole::file);
    int closed = close(fd);
    fd = -1;
    if (closed != 0) fail(errno, FileRole::file);
    if (rename(temporary.c_str(), target.c_str()) != 0) fail(errno, FileRole::folder);
    syncFolder(folder);
}

int16_t fileErrorNumber(int errnoValue, FileRole role) {
    switch (errnoValue) {
        case ENOENT:
            return role == FileRole::file ? FILE_NOT_FOUND : PATH_NOT_FOUND;
        case ENOTDIR:
        case ELOOP:
            return PATH_NOT_FOUND;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return DISK_FULL;
        case EROFS:
            return PERMISSION_DENIED;
        case EACCES:
        case EPERM:
            return role == FileRole::file ? PATH_FILE_ACCESS_ERROR : PERMISSION_DENIED;
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
        case ENXIO:
            return PATH_FILE_ACCESS_ERROR;
        case EMFILE:
        case ENFILE:
            return TOO_MANY_FILES;
        case ENAMETOOLONG:
        case EINVAL:
            return BAD_FILE_NAME;
        case ENOMEM:
            return OUT_OF_MEMORY;
        default:
            return DEVICE_IO_ERROR;
    }
}
