// The generated blocks, by the name their markers carry.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova_generate {

// The text of block `name` (its lines, each ended by '\n'), or nothing for
// a name no generator knows.
std::optional<std::string> GenerateBlock(const std::string& name);

// Every block name, for messages.
std::vector<std::string> BlockNames();

// The blocks, one function each (c_blocks.cpp, mql_blocks.cpp,
// docs_blocks.cpp, selfcheck_block.cpp, parameter_blocks.cpp).
std::string CPrototypes();
std::string CStatuses();
std::string MqlImports();
std::string MqlConstants();
std::string MqlStatusText();
std::string DocsStatuses();
std::string MqlSelfCheckValues();
std::string MqlDefaults();
std::string PythonParameters();
std::string MqlClusterFailed();
std::string MqlCallLengths();

// Not a block: the simulated terminal's table of array lengths
// (import_lengths.cpp), written whole by --lengths FILE.
std::string ImportLengths();

}  // namespace kestrova_generate
