#include "store/CDropShadowTable.h"

#include <cstring>

void CDropShadowTable::AddTransform(uint32_t start, uint32_t end, const double transform[6]) {
    Entry e;
    e.start = start;
    e.end = end;
    std::memcpy(e.transform, transform, sizeof e.transform);
    entries.push_back(e);
}

void CDropShadowTable::FindTransform(double transform[6], uint32_t position) const {
    static constexpr double kIdentity[6] = {1, 0, 0, 0, 1, 0};
    std::memcpy(transform, kIdentity, sizeof kIdentity);
    if (position == 0)
        return;
    // The last covering entry wins, so the first one met from the back.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->start <= position && position <= it->end) {
            std::memcpy(transform, it->transform, sizeof it->transform);
            return;
        }
    }
}
