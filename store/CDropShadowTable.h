#pragma once
// Transforms of containers that apply to ranges of the stream: an object
// record inside such a range may be placed by its container's transform.
#include <cstddef>
#include <cstdint>
#include <vector>

class CDropShadowTable {
  public:
    CDropShadowTable() = default;
    virtual ~CDropShadowTable() = default;

    // transform: six reals in the stored order a, c, e, b, d, f.
    void AddTransform(uint32_t start, uint32_t end, const double transform[6]);
    // The transform of the last entry with start <= position <= end, or the
    // identity (1, 0, 0, 0, 1, 0); position 0 always gives the identity.
    void FindTransform(double transform[6], uint32_t position) const;

    int64_t Count() const { return static_cast<int64_t>(entries.size()); }
    void Clear() { entries.clear(); }

  private:
    struct Entry {
        uint32_t start;
        uint32_t end;
        double transform[6];
    };
    std::vector<Entry> entries;
};
