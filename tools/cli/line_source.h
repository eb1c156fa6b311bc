// Lines of an input read as a stream: a file, standard input or a text in
// memory, one line at a time, so that memory stays bounded by the longest
// line and not the file. Lines longer than a limit, NUL bytes and line ends
// of CR alone are refused with the file, line and column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrova_cli {

class LineSource {
public:
    // Longer lines are refused: no bar of any input needs more.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    // A text in memory; `name` is used in messages.
    LineSource(std::string_view text, std::string name);
    // The file at `path`, or standard input for "-". Throws InputError.
    static LineSource Open(const std::string& path);
    ~LineSource();
    LineSource(LineSource&& other) noexcept;
    LineSource(const LineSource&) = delete;
    LineSource& operator=(const LineSource&) = delete;
    LineSource& operator=(LineSource&&) = delete;

    // The next line without its line end (LF or CRLF); a byte-order mark at
    // the start is skipped. False after the last line. The view is valid
    // until the next call. Throws InputError.
    bool Next(std::string_view& line);
    // 1-based number of the line Next() gave last.
    int LineNumber() const { return line_; }
    const std::string& Name() const { return name_; }

private:
    LineSource(int fd, std::string name, bool owned);
    // Reads more of the stream after what is kept; false at its end.
    bool Fill();
    std::string_view Data() const { return fd_ < 0 ? memory_ : std::string_view(buffer_); }

    std::string name_;
    int fd_ = -1;  // the stream, or -1 for a text in memory
    bool owned_ = false;
    std::string_view memory_;
    std::string buffer_;     // the stream's bytes from the start of the current line
    std::size_t begin_ = 0;  // start of the next line in Data()
    bool ended_ = false;     // no more bytes to read
    bool started_ = false;   // the byte-order mark has been looked for
    int line_ = 0;
};

}  // namespace kestrova_cli
