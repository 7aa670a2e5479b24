// Writing checkpoints as they come and reading expected ones back, each with a bound.
#include "checkpoint_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Writes a replay's text out and reads expected text back line by line. OutputFile collects
// everything in a temporary file, remembers the first write error, and puts the file in place only
// when finish() finds none. TextLines and FileLines hand out lines without their ends, refusing
// one that is too long before copying it, and throw at once. FileLines keeps its unread bytes
// between start_ and end_ of buffer_; next() searches them for a line end and calls fill() for
// more.
constexpr std::size_t READ_PIECE = 1 << 16;

// The error number is passed in because clean-up calls made before the throw may change errno.
std::runtime_error cannot(const std::string& what, const std::string& path, int error) {
    return std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(error));
}

std::runtime_error tooLong(const std::string& path, int line) {
    return std::runtime_error(path + ": line " + std::to_string(line) + " is longer than " +
                              std::to_string(LARGEST_CHECKPOINT_MIB) + " MiB");
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) {
        file_ = stdout;
        return;
    }
    // The new file is renamed over the place: that is only for a plain file, never for a link,
    // a device or a FIFO (it would take the place of /dev/stdout itself).
    struct stat place {};
    // lstat() looks at a link itself, not at its target. When it fails, as for a path where
    // nothing exists yet, the check is passed over and open() below decides.
    if (lstat(path_.c_str(), &place) == 0 && !S_ISREG(place.st_mode))
        throw std::runtime_error(path_ +
                                 " is not a plain file: a replay writes to a plain file "
                                 "or a new one");
    temporary_ = path_ + ".new";
    // What a replay that was killed left there goes; nothing else is ever opened in its place.
    if (lstat(temporary_.c_str(), &place) == 0 && !S_ISDIR(place.st_mode))
        unlink(temporary_.c_str());
    // O_EXCL makes this fail if anything has the name by now, so the text never goes into an
    // existing file.
    const int fd =
        open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw cannot("write", temporary_, errno);
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        // The destructor does not run when a constructor throws, so the descriptor and the new
        // file are cleared away here, with errno saved first.
        const int error = errno;
        close(fd);
        unlink(temporary_.c_str());
        throw cannot("write", temporary_, error);
    }
}

OutputFile::~OutputFile() {
    // A file still open here was never finished: its temporary is removed and the old file stays
    // as it was. After finish() file_ is null and nothing is left to do.
    if (file_ == nullptr || file_ == stdout) return;
    std::fclose(file_);
    std::remove(temporary_.c_str());
}

void OutputFile::write(std::string_view text) {
    if (error_ != 0 || file_ == nullptr) return;
    // error_ must become non-zero to count as a failure, so EIO stands in when errno is 0.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        error_ = errno ? errno : EIO;
}

void OutputFile::finish() {
    if (file_ == nullptr) return;
    const std::string shown = path_.empty() ? "standard output" : temporary_;
    // fwrite() may only have filled the buffer; a full disk can first show here or at fclose(). An
    // earlier error is kept, being the first.
    if (std::fflush(file_) != 0 && error_ == 0) error_ = errno;
    if (file_ == stdout) {
        file_ = nullptr;
        if (error_ != 0) throw cannot("write", shown, error_);
        return;
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0 && error_ == 0) error_ = errno;
    // Renamed only after a close without errors, so a file with missing text never replaces the
    // old one.
    if (error_ == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary_.c_str());
        throw cannot("rename " + temporary_ + " to", path_, error);
    }
    if (error_ != 0) {
        std::remove(temporary_.c_str());
        throw cannot("write", shown, error_);
    }
}

bool TextLines::next(std::string& line, std::size_t longest) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    // A last line without its end runs to the end of the text. at_ then becomes size + 1, which is
    // why the test above is >=.
    if (end == std::string_view::npos) end = text_.size();
    ++line_;
    if (end - at_ > longest) throw tooLong(name(), line_);
    line.assign(text_.substr(at_, end - at_));
    at_ = end + 1;
    return true;
}

FileLines::FileLines(std::string path) : path_(std::move(path)), buffer_(READ_PIECE) {
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw cannot("read", path_, errno);
    struct stat status {};
    if (fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
        // Closed by hand, since a constructor that throws gets no destructor call.
        close(fd_);
        fd_ = -1;
        throw std::runtime_error(path_ + " is a folder, not a file of checkpoints");
    }
}

FileLines::~FileLines() {
    if (fd_ >= 0) close(fd_);
}

// More bytes into the buffer after end_; false at the end of the file.
bool FileLines::fill() {
    if (atEnd_) return false;
    // Moves the unread bytes to the front to make room. Offsets into the buffer held by the caller
    // shift by the old start_.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    // Grows only when one unfinished line fills the whole buffer. next() stops asking once that
    // line is over its limit, which bounds the growth.
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    for (;;) {
        const ssize_t got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            atEnd_ = true;
            return false;
        }
        // A read interrupted by a signal is tried again.
        if (errno != EINTR) throw cannot("read", path_, errno);
    }
}

bool FileLines::next(std::string& line, std::size_t longest) {
    std::size_t searched = start_;
    for (;;) {
        const void* found = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
        if (found != nullptr) {
            const auto at =
                static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
            ++line_;
            if (at - start_ > longest) throw tooLong(path_, line_);
            line.assign(buffer_.data() + start_, at - start_);
            start_ = at + 1;
            return true;
        }
        // Held no longer than a line may be, and a piece to read into.
        if (end_ - start_ > longest) throw tooLong(path_, line_ + 1);
        searched = end_;
        const std::size_t before = start_;
        if (!fill()) break;
        // Keeps the search from scanning the same bytes twice, and follows the move in fill():
        // with start_ 100 and end_ 150, searched goes from 150 to 50.
        searched -= before;
    }
    if (start_ == end_) return false;
    ++line_;
    line.assign(buffer_.data() + start_, end_ - start_);
    start_ = end_;
    // Only a last line without '\n' gets here, so the flag stays true for an empty file.
    endedWithLineEnd_ = false;
    return true;
}
