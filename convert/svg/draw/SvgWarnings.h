#pragma once
// Warnings said once per file (a key repeats nothing).
#include <set>
#include <string>
#include <vector>

namespace convert {

class SvgWarnings {
  public:
    void Warn(const std::string& key, const std::string& text);
    const std::vector<std::string>& Texts() const { return texts_; }

  private:
    std::set<std::string> keys_;
    std::vector<std::string> texts_;
};

} // namespace convert
