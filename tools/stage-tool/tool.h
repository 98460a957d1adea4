#pragma once
#include <string>
#include <vector>

namespace stagetool {
/// The resources folder the tool works on.
std::string ResourceDir();
/// Level numbers from 1 up to the first missing file.
std::vector<int> ShippedLevels(const std::string& resources);
int Check(const std::string& resources);
int Solve(const std::string& resources, const std::vector<int>& levels, bool write);
}  // namespace stagetool
