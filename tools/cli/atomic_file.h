// A file that appears under its name complete or not at all: written to a
// temporary file in the same folder and renamed over the name on Commit().
// A path that exists and is not a regular file (/dev/null, a pipe) is
// written in place.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace kestrova_cli {

// A file that cannot be written; the message names it.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file a path names after following symbolic links, dangling ones too, so
// that the file a link points to is replaced and not the link.
std::filesystem::path FollowLinks(std::filesystem::path path);

// Whether two paths name one file, through any path or link, existing or not.
bool SameFile(const std::string& a, const std::string& b);

class AtomicFile {
public:
    // Creates the temporary file; OutputError when the folder is not writable.
    explicit AtomicFile(std::string path);
    // Checks, before any work, that `path` can be written: its folder exists
    // and takes a new file. Throws OutputError.
    static void CheckWritable(const std::string& path);

    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The temporary file, open for writing (null once closed).
    std::FILE* Stream() const { return stream_; }
    // Its name, for writers that open the file themselves (the stream is
    // closed first).
    const std::string& TemporaryPath();
    // Flushes, closes and renames onto the final name; OutputError on failure.
    void Commit();

private:
    void Close();

    std::string path_;       // as given, for messages
    std::string final_;      // the regular file the temporary replaces
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool direct_ = false;    // written in place
    bool committed_ = false;
};

}  // namespace kestrova_cli
