#include "help_text.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "text.h"

namespace kestrova_cli {
namespace {

class HelpFormatter : public CLI::Formatter {
public:
    // Every name of the option, without the values of negated flags.
    std::string make_option_name(const CLI::Option* opt, bool positional) const override {
        if (positional) return opt->get_name(true);
        std::string names = opt->get_name(false, true);
        for (std::size_t open; (open = names.find('{')) != std::string::npos;) {
            names.erase(open, names.find('}', open) - open + 1);
        }
        return names;
    }

    std::string make_option_opts(const CLI::Option* opt) const override {
        if (opt->get_type_size() == 0 || opt->get_type_name().empty()) return {};
        return " " + opt->get_type_name();
    }

    std::string make_option_desc(const CLI::Option* opt) const override {
        const std::string& fallback = opt->get_default_str();
        if (opt->get_type_size() == 0 || fallback.empty()) return opt->get_description();
        return fmt::format("{} (default: {})", opt->get_description(), fallback);
    }
};

int EditDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::shared_ptr<CLI::Formatter> MakeHelpFormatter() {
    auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(28);
    return formatter;
}

std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& names) {
    const std::string key = ToUpper(word);
    std::vector<std::pair<int, std::string>> scored;
    for (const std::string& name : names) {
        const std::string upper = ToUpper(name);
        const int distance = upper.starts_with(key) && key.size() >= 3 ? 0 : EditDistance(key, upper);
        if (distance <= std::max<int>(1, static_cast<int>(upper.size()) / 3)) scored.emplace_back(distance, name);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (const auto& [distance, name] : scored) {
        if (nearest.size() < 3 && distance == scored.front().first) nearest.push_back(name);
    }
    return nearest;
}

std::string DidYouMean(const std::vector<std::string>& nearest) {
    if (nearest.empty()) return {};
    if (nearest.size() == 1) return fmt::format(" (did you mean {}?)", nearest.front());
    return fmt::format(" (did you mean {} or {}?)", fmt::join(nearest.begin(), nearest.end() - 1, ", "),
                       nearest.back());
}

}  // namespace kestrova_cli
