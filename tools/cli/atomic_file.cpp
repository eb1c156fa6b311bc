#include "atomic_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace kestrova_cli {

std::filesystem::path FollowLinks(std::filesystem::path path) {
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    const auto resolved = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::weakly_canonical(std::filesystem::absolute(FollowLinks(path), ignored), ignored);
    };
    return resolved(a) == resolved(b);
}

namespace {

// Whether a path is written in place: a device, a pipe, a descriptor
// (/dev/null, /dev/stdout), which renaming over would replace.
bool WrittenInPlace(const std::string& path, const std::filesystem::path& target, bool exists,
                    const struct stat& existing) {
    const bool special = path.starts_with("/dev/") || path.starts_with("/proc/") ||
                         target.string().starts_with("/dev/") || target.string().starts_with("/proc/");
    return special || (exists && !S_ISREG(existing.st_mode));
}

}  // namespace

void AtomicFile::CheckWritable(const std::string& path) {
    const std::filesystem::path target = FollowLinks(path);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) throw OutputError(fmt::format("{}: is a folder: expected a file name", path));
    if (WrittenInPlace(path, target, exists, existing)) return;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw OutputError(fmt::format("{}: no folder {}: expected a file in an existing folder", path, folder.string()));
    }
    AtomicFile probe(path);  // creates the temporary file beside the target and removes it again
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    const std::filesystem::path target = FollowLinks(path_);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (WrittenInPlace(path_, target, exists, existing)) {
        // A device, a pipe, a descriptor (/dev/null, /dev/stdout): written in
        // place, since renaming over it would replace it.
        stream_ = std::fopen(path_.c_str(), "w");
        if (stream_ == nullptr) throw OutputError(fmt::format("{}: cannot write: {}", path_, std::strerror(errno)));
        direct_ = true;
        return;
    }
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // A hidden name beside the target, so that the rename stays in one file system.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (folder / hidden).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw OutputError(fmt::format("{}: cannot write: {}", path_, std::strerror(errno)));
    // mkstemp makes the file private; give it the permissions the file has,
    // or those of a plain new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, exists ? (existing.st_mode & 07777) : (0666 & ~mask));
    temporary_ = pattern;
    final_ = target.string();
    stream_ = fdopen(fd, "w");
    if (stream_ == nullptr) {
        close(fd);
        std::remove(temporary_.c_str());
        throw OutputError(fmt::format("{}: cannot write: {}", path_, std::strerror(errno)));
    }
}

AtomicFile::~AtomicFile() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!committed_ && !direct_) std::remove(temporary_.c_str());
}

const std::string& AtomicFile::TemporaryPath() {
    Close();
    return direct_ ? path_ : temporary_;
}

void AtomicFile::Close() {
    if (stream_ == nullptr) return;
    const bool failed = std::ferror(stream_) != 0;
    const bool closeFailed = std::fclose(stream_) != 0;
    stream_ = nullptr;
    if (failed || closeFailed) throw OutputError(fmt::format("{}: cannot write: {}", path_, std::strerror(errno)));
}

void AtomicFile::Commit() {
    Close();
    if (direct_) return;
    if (std::rename(temporary_.c_str(), final_.c_str()) != 0) {
        throw OutputError(fmt::format("{}: cannot write: {}", path_, std::strerror(errno)));
    }
    committed_ = true;
}

}  // namespace kestrova_cli
