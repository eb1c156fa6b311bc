// kestrova_generate --check|--write [--regenerate COMMAND] [--copy KIT SHARED COPY]... FILE...
//
// Brings the generated blocks of the named files (the C header's prototypes,
// the MQL import blocks and constants, the self-check's values, the
// documentation's status table) up to date with the export list, the
// parameter table, the status table and the library's results, and each
// kit's copy of a shared MQL include (--copy 4|5 mql/Include/X
// mql4/Include/X) up to date with the shared file. --check changes nothing and fails, naming every stale block
// and copy and the command that regenerates them; --write rewrites the
// files that changed (a link in a copy's place becomes a file).
//
// kestrova_generate --lengths FILE writes the simulated terminal's table of
// the exports' array lengths.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "blocks.h"
#include "kit_copy.h"
#include "splice.h"

namespace {

using namespace kestrova_generate;

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

// Writes beside the file and renames over it, so that a failed write leaves
// the old file whole.
bool WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".generating";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::remove(temporary.c_str());
    return !error;
}

int Usage() {
    std::cerr << "usage: kestrova_generate --check|--write [--regenerate COMMAND] [--copy 4|5 SHARED COPY]... "
                 "FILE...\n";
    return 2;
}

struct Copy {
    int kit;
    std::string shared, copy;
};

}  // namespace

int main(int argc, char** argv) {
    bool write = false, check = false;
    std::string regenerate = "kestrova_generate --write FILE...";
    std::vector<std::string> files;
    std::vector<Copy> copies;
    if (argc == 3 && std::strcmp(argv[1], "--lengths") == 0) {
        if (WriteFile(argv[2], ImportLengths())) return 0;
        std::cerr << argv[2] << ": cannot write the file\n";
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--write") == 0) {
            write = true;
        } else if (std::strcmp(argv[i], "--regenerate") == 0 && i + 1 < argc) {
            regenerate = argv[++i];
        } else if (std::strcmp(argv[i], "--copy") == 0 && i + 3 < argc) {
            const std::string kit = argv[i + 1];
            if (kit != "4" && kit != "5") return Usage();
            copies.push_back({kit == "4" ? 4 : 5, argv[i + 2], argv[i + 3]});
            i += 3;
        } else if (argv[i][0] == '-') {
            return Usage();
        } else {
            files.push_back(argv[i]);
        }
    }
    if (check == write || (files.empty() && copies.empty())) return Usage();

    bool failed = false, stale = false;
    std::map<std::string, std::string> current;  // each file with its blocks current, for the copies
    for (const auto& path : files) {
        std::string text;
        if (!ReadFile(path, text)) {
            std::cerr << path << ": cannot read the file\n";
            failed = true;
            continue;
        }
        const Spliced result = Splice(text, GenerateBlock);
        current[path] = result.text;
        for (const auto& error : result.errors) std::cerr << path << ": " << error << "\n";
        if (result.blocks.empty()) std::cerr << path << ": no BEGIN GENERATED block\n";
        if (!result.errors.empty() || result.blocks.empty()) {
            failed = true;
            continue;
        }
        for (const auto& name : result.stale) {
            std::cerr << path << ": block " << name << (write ? " regenerated" : " is not current") << "\n";
        }
        if (result.stale.empty()) continue;
        if (write) {
            if (!WriteFile(path, result.text)) {
                std::cerr << path << ": cannot write the file\n";
                failed = true;
            }
        } else {
            stale = true;
        }
    }
    for (const auto& c : copies) {
        std::string shared;
        if (current.count(c.shared)) {
            shared = current[c.shared];
        } else if (ReadFile(c.shared, shared)) {
            shared = Splice(shared, GenerateBlock).text;
        } else {
            std::cerr << c.shared << ": cannot read the file\n";
            failed = true;
            continue;
        }
        const std::string fresh = KitCopy(shared, c.kit);
        std::string old;
        const bool link = std::filesystem::is_symlink(c.copy);
        if (!link && ReadFile(c.copy, old) && old == fresh) continue;
        if (write) {
            std::cerr << c.copy << ": written from " << c.shared << "\n";
            if (!WriteFile(c.copy, fresh)) {
                std::cerr << c.copy << ": cannot write the file\n";
                failed = true;
            }
            continue;
        }
        stale = true;
        std::cerr << c.copy << ": "
                  << (link ? "a link, not a file"
                           : old.empty() ? "missing or empty" : "differs from " + c.shared + " (" +
                                                                    FirstDifference(old, fresh, 1) + ")")
                  << "; the kits' copies are written from " << c.shared << ": edit that file\n";
    }
    if (stale) {
        std::cerr << "The generated blocks follow src/abi/exports.cmake, src/abi/parameters.cmake, "
                     "src/abi/statuses.h and the library's results, the kits' copies of the shared includes "
                     "mql/Include/; regenerate them with:\n  "
                  << regenerate << "\n";
    }
    return failed ? 2 : stale ? 1 : 0;
}
