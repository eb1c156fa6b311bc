// The terminal kits' input defaults (mql/Include/KestrovaInputs.mqh, which
// both kits copy) are the tool's: an indicator left at its defaults
// shows what `kestrova` writes for the same exports.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "layers/cluster_layers.h"

namespace {

// NAME -> value text of every "#define KESTROVA_DEFAULT_NAME value" and of
// every enum member "Name = value".
std::map<std::string, std::string> KitValues(const std::string& text) {
    std::map<std::string, std::string> values;
    const std::regex define(R"(#define\s+KESTROVA_DEFAULT_(\w+)\s+(\S+))");
    const std::regex member(R"((Kestrova\w+)\s*=\s*(\d+))");
    for (std::sregex_iterator i(text.begin(), text.end(), define), end; i != end; ++i) values[(*i)[1]] = (*i)[2];
    for (std::sregex_iterator i(text.begin(), text.end(), member), end; i != end; ++i) values[(*i)[1]] = (*i)[2];
    return values;
}

// A default as a number; an enum member stands for its value.
double Number(const std::map<std::string, std::string>& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end()) {
        ADD_FAILURE() << "KestrovaInputs.mqh defines no KESTROVA_DEFAULT_" << name;
        return -1e300;
    }
    const auto member = values.find(found->second);
    return std::stod(member == values.end() ? found->second : member->second);
}

TEST(KitDefaults, AreTheToolsDefaults) {
    std::ifstream in(KESTROVA_KIT_INPUTS_PATH, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << KESTROVA_KIT_INPUTS_PATH;
    std::ostringstream text;
    text << in.rdbuf();
    const auto values = KitValues(text.str());

    const kestrova_layers::Params tool;
    EXPECT_EQ(Number(values, "COUNT"), tool.count);
    EXPECT_EQ(Number(values, "MODE"), tool.mode);
    EXPECT_EQ(Number(values, "WIDTH"), tool.width);
    EXPECT_EQ(Number(values, "DAMPING"), tool.damping);
    EXPECT_EQ(Number(values, "SHIFT"), tool.shift);
    EXPECT_EQ(Number(values, "SCALE"), tool.scale);
    EXPECT_EQ(Number(values, "SOFTENING"), tool.softening);
}

}  // namespace
