// The blocks of the documentation (Markdown).
#include "abi/statuses.h"
#include "blocks.h"
#include "statuses.h"
#include "text.h"

namespace kestrova_generate {
namespace {

// A code as the documentation writes it, with a minus sign: "−7".
std::string Code(int code) { return (code < 0 ? "\u2212" : "") + std::to_string(code < 0 ? -code : code); }

// Inserts the texts as they are, so a "|" inside one would start another table cell.
std::string Row(const std::string& codes, const std::string& meaning, const std::string& remedy) {
    return "| " + codes + " | " + meaning + " | " + remedy + " |\n";
}

std::string ClusterMeaning(const kestrova::ClusterStatusEntry& c) {
    // Only a hyphen directly before "(" becomes a minus sign; hyphens within words stay.
    return ReplaceAll(c.summary, "-(", "\u2212(") + " (blocks b: " + BlockNumbers() + ")";
}

}  // namespace

std::string DocsStatuses() {
    std::string text = "| code | meaning | what to do |\n|---|---|---|\n";
    for (const auto& s : kestrova::kStatuses) text += Row(Code(s.code), kestrova::Meaning(s), kestrova::Remedy(s));
    std::string correlations, scalings;
    for (int block = 1; block <= kestrova::kCurrencyCount; ++block) {
        if (block > 1) {
            correlations += ", ";
            scalings += ", ";
        }
        correlations += Code(KESTROVA_E_CLUSTER_CORRELATION(block, 0)) + " ... " +
                        Code(KESTROVA_E_CLUSTER_CORRELATION(block, kestrova::kClusterCorrelationCount - 1));
        scalings += Code(KESTROVA_E_CLUSTER_SCALING(block));
    }
    text += Row(correlations, ClusterMeaning(kestrova::kClusterCorrelationStatus),
                kestrova::kClusterCorrelationStatus.remedy);
    text += Row(scalings, ClusterMeaning(kestrova::kClusterScalingStatus), kestrova::kClusterScalingStatus.remedy);
    return text;
}

}  // namespace kestrova_generate
