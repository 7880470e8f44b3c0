// The refinement commands of bgtrain: positions, label and fit (see Refinement.h).
#pragma once

#include <string>
#include <vector>

namespace bg {

int RunPositions(const std::vector<std::string>& args);
int RunLabel(const std::vector<std::string>& args);
int RunFit(const std::vector<std::string>& args);

}  // namespace bg
