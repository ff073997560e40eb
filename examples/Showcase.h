#pragma once
// The example drawings: one showcase of two pages, written in several file
// versions. Page 1 shows shapes, paint and blends, page 2 text and a picture;
// each page has a background and an artwork layer.
#include "support/RiffBuilder.h"

#include <string>
#include <vector>

namespace examples {

struct Example {
    std::string fileName; // "showcase-v7.cdr"
    int version = 7;
    bool compressed = false; // the document part in a compressed list
};

// The drawings cdrexamples writes, in order.
const std::vector<Example>& Examples();

// The whole file of one example.
riff::Built Showcase(const Example& example);

} // namespace examples
