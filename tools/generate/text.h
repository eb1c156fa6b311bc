// Text layout shared by the generated blocks.
#pragma once

#include <string>
#include <vector>

namespace kestrova_generate {

// A call or declaration `head arg, arg, ... tail` within `width` columns: on
// one line when it fits; else with the arguments aligned after `head` when
// that takes at most `alignedLines` lines; else broken after `head` with the
// arguments filled from column `indent`.
std::string WrapList(const std::string& head, const std::vector<std::string>& items, const std::string& tail,
                     int width, int alignedLines, int indent);

// `code` followed by the comment `open text close` from column `column`,
// its words wrapped within `width` columns, continued lines aligned under
// the comment's start (each opened again with `open`, or with " *" for "/*").
std::string TrailingComment(const std::string& code, int column, const std::string& open,
                            const std::string& text, const std::string& close, int width);

// `doc` (lines separated by '\n') as a C comment, "/* first\n * next */".
std::string CComment(const std::string& doc);

// `text` with every `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

}  // namespace kestrova_generate
