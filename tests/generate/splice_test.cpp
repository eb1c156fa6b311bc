// Splicing generated blocks into a file: a current block changes nothing, a
// stale one is replaced and named with its first difference, the text around
// blocks stays, and markers that do not pair up or name no generator are
// reported with their line while the file's text is kept.
#include <gtest/gtest.h>

#include "splice.h"

namespace {

using kestrova_generate::Splice;

// Two blocks: "a" generates "one\n", "b" generates "two\nlines\n".
std::optional<std::string> Generate(const std::string& name) {
    if (name == "a") return std::string("one\n");
    if (name == "b") return std::string("two\nlines\n");
    return std::nullopt;
}

const std::string kCurrent =
    "head\n"
    "// BEGIN GENERATED a: comment\n"
    "one\n"
    "// END GENERATED a\n"
    "middle\n"
    "/* BEGIN GENERATED b */\n"
    "two\n"
    "lines\n"
    "/* END GENERATED b */\n"
    "tail";

TEST(Splice, CurrentBlocksLeaveTheTextAsItIs) {
    const auto r = Splice(kCurrent, Generate);
    EXPECT_EQ(r.text, kCurrent);
    EXPECT_EQ(r.blocks, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(r.stale.empty());
    EXPECT_TRUE(r.errors.empty());
}

TEST(Splice, StaleBlockIsReplacedAndNamedWithItsFirstDifference) {
    std::string stale = kCurrent;
    stale.replace(stale.find("lines\n"), 6, "");  // block b lost a line
    stale.replace(stale.find("one\n"), 4, "old\nextra\n");
    const auto r = Splice(stale, Generate);
    EXPECT_EQ(r.text, kCurrent);
    ASSERT_EQ(r.stale.size(), 2u);
    EXPECT_EQ(r.stale[0], "a (from line 3: `old` should be `one`)");
    EXPECT_EQ(r.stale[1], "b (from line 9: `(the end)` should be `lines`)");
    EXPECT_TRUE(r.errors.empty());
}

TEST(Splice, MarkersThatDoNotPairUpAreReportedAndTheTextKept) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"no generator", "x\n// BEGIN GENERATED c\nold\n// END GENERATED c\n", "line 2: no generator for block 'c'"},
        {"not closed", "// BEGIN GENERATED a\nold\n", "line 1: BEGIN GENERATED a is not closed by END GENERATED a"},
        {"closed by another name", "// BEGIN GENERATED a\nold\n// END GENERATED b\n",
         "line 1: BEGIN GENERATED a is not closed by END GENERATED a"},
        {"end alone", "x\n// END GENERATED a\n", "line 2: END GENERATED a without its BEGIN"},
        {"nested", "// BEGIN GENERATED a\n// BEGIN GENERATED b\n// END GENERATED a\n",
         "line 2: BEGIN GENERATED b inside block a of line 1"},
    };
    for (const auto& c : cases) {
        const auto r = Splice(c.text, Generate);
        ASSERT_EQ(r.errors.size(), 1u) << c.what;
        EXPECT_EQ(r.errors[0], c.error) << c.what;
        if (std::string(c.what) != "nested") {
            EXPECT_EQ(r.text, c.text) << c.what;
        }
    }
}

}  // namespace
