// ReviewCommand: `bgtool review FILE.mat`: the decisions of a recorded match rated by
// the strong evaluator (rules/strong/MatchReview.h), as JSON.
#pragma once

#include <string>
#include <vector>

namespace bg {

int RunReview(const std::vector<std::string>& args);

}  // namespace bg
