#include "blocks.h"

namespace kestrova_generate {
namespace {

struct NamedBlock {
    const char* name;
    std::string (*generate)();
};

constexpr NamedBlock kBlocks[] = {
    {"c-prototypes", CPrototypes},
    {"c-statuses", CStatuses},
    {"mql-imports", MqlImports},
    {"mql-constants", MqlConstants},
    {"mql-status-text", MqlStatusText},
    {"docs-statuses", DocsStatuses},
    {"mql-selfcheck-values", MqlSelfCheckValues},
    {"mql-defaults", MqlDefaults},
    {"mql-call-lengths", MqlCallLengths},
    {"python-parameters", PythonParameters},
    {"mql-cluster-failed", MqlClusterFailed},
};

}  // namespace

std::optional<std::string> GenerateBlock(const std::string& name) {
    for (const auto& block : kBlocks)
        if (name == block.name) return block.generate();
    return std::nullopt;
}

std::vector<std::string> BlockNames() {
    std::vector<std::string> names;
    for (const auto& block : kBlocks) names.push_back(block.name);
    return names;
}

}  // namespace kestrova_generate
