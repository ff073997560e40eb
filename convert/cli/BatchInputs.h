#pragma once
// Which drawings a batch converts and what it calls their outputs.
#include <string>
#include <vector>

namespace convert {

// The drawings named by inputs: files as given, folders searched through for
// .cdr, .cdt and .pat files in any letter case, each folder's finds sorted.
// Inputs that do not exist are reported in missing.
std::vector<std::string> CollectDrawings(const std::vector<std::string>& inputs,
                                         std::vector<std::string>* missing);

// Output stems, one per input: the input's stem, with "-2", "-3", ... added
// to a name already used. With an extension the names are "<stem>.<ext>".
std::vector<std::string> AssignOutputNames(const std::vector<std::string>& inputs,
                                           const std::string& extension);

} // namespace convert
