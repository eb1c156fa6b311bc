// kestrova_generate --check|--write [--regenerate COMMAND] FILE...
//
// Brings the generated blocks of the named files (the C header's prototypes,
// the MQL import blocks and constants, the documentation's status table) up
// to date with the export list and the status table. --check changes
// nothing and fails, naming every stale block and the command that
// regenerates them; --write rewrites the files whose blocks changed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "blocks.h"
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
    std::cerr << "usage: kestrova_generate --check|--write [--regenerate COMMAND] FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool write = false, check = false;
    std::string regenerate = "kestrova_generate --write FILE...";
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--write") == 0) {
            write = true;
        } else if (std::strcmp(argv[i], "--regenerate") == 0 && i + 1 < argc) {
            regenerate = argv[++i];
        } else if (argv[i][0] == '-') {
            return Usage();
        } else {
            files.push_back(argv[i]);
        }
    }
    if (check == write || files.empty()) return Usage();

    bool failed = false, stale = false;
    for (const auto& path : files) {
        std::string text;
        if (!ReadFile(path, text)) {
            std::cerr << path << ": cannot read the file\n";
            failed = true;
            continue;
        }
        const Spliced result = Splice(text, GenerateBlock);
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
    if (stale) {
        std::cerr << "The generated blocks follow src/abi/exports.cmake and src/abi/statuses.h; "
                     "regenerate them with:\n  "
                  << regenerate << "\n";
    }
    return failed ? 2 : stale ? 1 : 0;
}
