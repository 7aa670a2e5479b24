// The checkpoints of a replay as a stream: each block goes out once, as it is made, to a file, a
// comparison or a string, and the replay forgets it; expected files are read back a line at a
// time. A replay of any length so holds only the step of the moment.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The largest checkpoint (and the longest line of an operations file) read from an expected
// file. A checkpoint is a few KiB (a screen of rows and colours, the sounds and files of one
// step); what is larger is no file a replay wrote, and must not fill the memory (/dev/zero).
constexpr std::size_t LARGEST_CHECKPOINT_MIB = 4;
constexpr std::size_t LARGEST_CHECKPOINT = LARGEST_CHECKPOINT_MIB << 20;

// Where the text of a replay goes, in pieces of whole lines. A sink never throws while the game
// runs (the game would take it for one of its own failures): it keeps its first trouble, and
// says it when it is finished.
class CheckpointSink {
public:
    virtual ~CheckpointSink() = default;
    virtual void write(std::string_view text) = 0;
};

// Everything written, kept as one text: for the short replays of tests and key scripts.
class KeptText : public CheckpointSink {
public:
    void write(std::string_view text) override { text_ += text; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Nothing kept.
class DiscardedText : public CheckpointSink {
public:
    void write(std::string_view) override {}
};

// The same text to each of several sinks.
class CopiedText : public CheckpointSink {
public:
    void add(CheckpointSink& sink) { sinks_.push_back(&sink); }
    void write(std::string_view text) override {
        for (CheckpointSink* sink : sinks_) sink->write(text);
    }

private:
    std::vector<CheckpointSink*> sinks_;
};

// A file written beside its place ("PATH.new") and renamed over it by finish(), so that a replay
// that fails leaves the old file whole; or, for an empty path, standard output.
class OutputFile : public CheckpointSink {
public:
    // Throws std::runtime_error when the file cannot be made.
    explicit OutputFile(std::string path);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text) override;
    // Throws std::runtime_error, naming the file, when any write failed.
    void finish();

private:
    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
};

// Lines of a text, without their line ends.
class LineSource {
public:
    virtual ~LineSource() = default;
    // False at the end. Throws std::runtime_error for a file that cannot be read further, or a
    // line longer than `longest` bytes (read no further than that).
    virtual bool next(std::string& line, std::size_t longest) = 0;
    // The number of the line next() gave last (1 for the first).
    virtual int lineNumber() const = 0;
    // After the end: whether the last line had its line end (an empty text counts as one).
    virtual bool endedWithLineEnd() const = 0;
    // Names the text in messages.
    virtual std::string name() const = 0;
};

// The lines of a text in memory.
class TextLines : public LineSource {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    bool next(std::string& line, std::size_t longest) override;
    int lineNumber() const override { return line_; }
    bool endedWithLineEnd() const override { return text_.empty() || text_.back() == '\n'; }
    std::string name() const override { return "the text"; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
};

// The lines of a file read a piece at a time (a pipe too).
class FileLines : public LineSource {
public:
    // Throws std::runtime_error, naming the path, for a file that cannot be opened or a folder.
    explicit FileLines(std::string path);
    ~FileLines() override;
    FileLines(const FileLines&) = delete;
    FileLines& operator=(const FileLines&) = delete;

    bool next(std::string& line, std::size_t longest) override;
    int lineNumber() const override { return line_; }
    bool endedWithLineEnd() const override { return endedWithLineEnd_; }
    std::string name() const override { return path_; }

private:
    bool fill();

    std::string path_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool endedWithLineEnd_ = true;
    int line_ = 0;
};
