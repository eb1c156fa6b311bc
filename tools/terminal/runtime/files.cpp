// The file functions in the terminal's files folder: names are relative to
// it (either slash), and a name that leaves it is refused. Writes go
// through a buffer of kBufferBytes per file, flushed when full and on
// closing; the folder's disk may be given a size, and files may be locked by
// another program, with the error codes the MQL4 and MQL5 references give
// (README.md, "Files").
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

#include "terminal.h"

namespace mql {
namespace {

namespace fs = std::filesystem;

#if MQL_VERSION == 4
constexpr int kWrongName = ERR_FILE_WRONG_FILENAME, kCannotOpen = ERR_FILE_CANNOT_OPEN,
              kCannotDelete = ERR_FILE_CANNOT_DELETE, kInvalidHandle = ERR_FILE_INVALID_HANDLE,
              kNotToWrite = ERR_FILE_NOT_TOWRITE, kWriteError = ERR_FILE_WRITE_ERROR, kNotExist = ERR_FILE_NOT_EXIST,
              kCannotRewrite = ERR_FILE_CANNOT_REWRITE;
#else
constexpr int kWrongName = ERR_WRONG_FILENAME, kCannotOpen = ERR_CANNOT_OPEN_FILE, kCannotDelete = ERR_CANNOT_DELETE_FILE,
              kInvalidHandle = ERR_INVALID_FILEHANDLE, kNotToWrite = ERR_FILE_NOTTOWRITE,
              kWriteError = ERR_FILE_WRITEERROR, kNotExist = ERR_FILE_NOT_EXIST,
              kCannotRewrite = ERR_FILE_CANNOT_REWRITE;
#endif

constexpr std::size_t kBufferBytes = 4096;

struct OpenFile {
    std::FILE* stream = nullptr;
    bool write = false;
    bool failed = false;  // a flush failed: the file on disk is short
    std::string buffer;   // written, not yet on disk
};

struct Folder {
    std::mutex lock;
    fs::path root;
    long long diskSpace = -1;  // bytes the disk still takes; -1: no limit
    std::set<std::string> locked;  // upper-cased relative names
    std::map<int, OpenFile> open;
    int nextHandle = 1;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

// The relative name with '/' separators, or "" for a name that is empty,
// absolute, climbs out of the folder or holds a character Windows refuses.
std::string Normalise(const string& name) {
    std::string n = name.str();
    for (char& c : n)
        if (c == '\\') c = '/';
    if (n.empty() || n.front() == '/' || n.back() == '/') return "";
    for (const char c : n)
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return "";
    for (std::size_t start = 0; start <= n.size();) {
        const std::size_t end = std::min(n.find('/', start), n.size());
        const std::string part = n.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return "";
        start = end + 1;
    }
    return n;
}

// The path of a name in the folder, or nothing (with the error set) for a
// name the terminal refuses; the common folder is not modelled.
std::optional<fs::path> PathOf(const Folder& folder, const string& name, int commonFlag) {
    const std::string n = Normalise(name);
    if (n.empty() || (commonFlag & FILE_COMMON) != 0 || folder.root.empty()) {
        SetLastError(kWrongName);
        return std::nullopt;
    }
    return folder.root / fs::path(n);
}

bool Locked(const Folder& folder, const string& name) { return folder.locked.count(Upper(Normalise(name))) != 0; }

// Moves the buffer to the disk, as far as the disk takes it.
bool Flush(Folder& folder, OpenFile& file) {
    if (file.buffer.empty()) return !file.failed;
    std::size_t fits = file.buffer.size();
    if (folder.diskSpace >= 0) fits = std::min<std::size_t>(fits, static_cast<std::size_t>(folder.diskSpace));
    const std::size_t written = std::fwrite(file.buffer.data(), 1, fits, file.stream);
    std::fflush(file.stream);
    if (folder.diskSpace >= 0) folder.diskSpace -= static_cast<long long>(written);
    if (written < file.buffer.size()) file.failed = true;
    file.buffer.clear();
    return !file.failed;
}

OpenFile* Handle(Folder& folder, int handle) {
    const auto it = folder.open.find(handle);
    if (it == folder.open.end()) {
        SetLastError(kInvalidHandle);
        return nullptr;
    }
    return &it->second;
}

}  // namespace

void ConfigureFiles(const std::string& folder, long long diskSpace, const std::vector<std::string>& locked) {
    Folder& f = TheFolder();
    f.root = folder;
    f.diskSpace = diskSpace;
    for (const std::string& name : locked) f.locked.insert(Upper(Normalise(string(name))));
}

void CloseAllFiles() {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    for (auto& [handle, file] : f.open) {
        Flush(f, file);
        std::fclose(file.stream);
    }
    f.open.clear();
}

int FileOpen(const string& file_name, int open_flags, short delimiter, uint codepage) {
    (void)delimiter, (void)codepage;  // text and CSV files are not modelled: bytes are written as given
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    const auto path = PathOf(f, file_name, open_flags);
    if (!path) return INVALID_HANDLE;
    const bool write = (open_flags & FILE_WRITE) != 0, read = (open_flags & FILE_READ) != 0 || !write;
    std::error_code error;
    if (Locked(f, file_name) || fs::is_directory(*path, error) || (!write && !fs::exists(*path, error))) {
        SetLastError(kCannotOpen);
        return INVALID_HANDLE;
    }
    if (write) fs::create_directories(path->parent_path(), error);
    // Writing alone starts the file anew; reading and writing keeps it.
    const char* mode = !write ? "rb" : !read ? "wb" : fs::exists(*path, error) ? "r+b" : "w+b";
    std::FILE* stream = std::fopen(path->string().c_str(), mode);
    if (!stream) {
        SetLastError(kCannotOpen);
        return INVALID_HANDLE;
    }
    const int handle = f.nextHandle++;
    f.open[handle] = OpenFile{stream, write, false, {}};
    return handle;
}

void FileClose(int file_handle) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    OpenFile* file = Handle(f, file_handle);
    if (!file) return;
    // A flush that fails here is not reported: FileClose returns nothing,
    // and the file stays as short as the disk left it.
    Flush(f, *file);
    std::fclose(file->stream);
    f.open.erase(file_handle);
}

void FileFlush(int file_handle) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    if (OpenFile* file = Handle(f, file_handle); file && !Flush(f, *file)) SetLastError(kWriteError);
}

ulong FileSize(int file_handle) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    OpenFile* file = Handle(f, file_handle);
    if (!file) return 0;
    const long at = std::ftell(file->stream);
    std::fseek(file->stream, 0, SEEK_END);
    const long end = std::ftell(file->stream);
    std::fseek(file->stream, at, SEEK_SET);
    return static_cast<ulong>(end) + file->buffer.size();
}

uint FileWriteBytes(int file_handle, const void* bytes, std::size_t size, std::size_t element) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    OpenFile* file = Handle(f, file_handle);
    if (!file) return 0;
    if (!file->write) {
        SetLastError(kNotToWrite);
        return 0;
    }
    if (file->failed) {  // the disk refused an earlier part: the file stays short
        SetLastError(kWriteError);
        return 0;
    }
    if (size > 0) file->buffer.append(static_cast<const char*>(bytes), size);
    if (file->buffer.size() >= kBufferBytes && !Flush(f, *file)) {
        SetLastError(kWriteError);
        return 0;
    }
    return static_cast<uint>(size / element);
}

bool FileMove(const string& src_file_name, int common_flag, const string& dst_file_name, int mode_flags) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    const auto from = PathOf(f, src_file_name, common_flag), to = PathOf(f, dst_file_name, mode_flags);
    if (!from || !to) return false;
    std::error_code error;
    if (!fs::is_regular_file(*from, error)) {
        SetLastError(kNotExist);
        return false;
    }
    if (Locked(f, src_file_name)) {
        SetLastError(kCannotOpen);
        return false;
    }
    if (Locked(f, dst_file_name) || (fs::exists(*to, error) && (mode_flags & FILE_REWRITE) == 0)) {
        SetLastError(kCannotRewrite);
        return false;
    }
    fs::create_directories(to->parent_path(), error);
    fs::rename(*from, *to, error);  // one step: the destination is the old file or the new one, never a part
    if (error) {
        SetLastError(kCannotRewrite);
        return false;
    }
    return true;
}

bool FileDelete(const string& file_name, int common_flag) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    const auto path = PathOf(f, file_name, common_flag);
    if (!path) return false;
    std::error_code error;
    if (!fs::is_regular_file(*path, error)) {
        SetLastError(kNotExist);
        return false;
    }
    if (Locked(f, file_name) || !fs::remove(*path, error)) {
        SetLastError(kCannotDelete);
        return false;
    }
    return true;
}

bool FileIsExist(const string& file_name, int common_flag) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    const auto path = PathOf(f, file_name, common_flag);
    if (!path) return false;
    std::error_code error;
    if (fs::is_regular_file(*path, error)) return true;
    SetLastError(kNotExist);
    return false;
}

bool FolderCreate(const string& folder_name, int common_flag) {
    Folder& f = TheFolder();
    std::lock_guard guard(f.lock);
    const auto path = PathOf(f, folder_name, common_flag);
    if (!path) return false;
    std::error_code error;
    fs::create_directories(*path, error);
    return fs::is_directory(*path, error);
}

}  // namespace mql
