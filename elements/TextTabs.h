#pragma once
// Tab runs and the tabs of a paragraph style.
#include "host/VDGTextElements.h"

#include <cstdint>
#include <optional>

class TabData;

class CorelTabRun : public VDGTabRun {
  public:
    // Without tabs the run carries a default interval instead of a tab list.
    CorelTabRun(uint32_t start, uint32_t end, std::optional<double> defaultInterval);
    ~CorelTabRun() override;

    Value* GetEndIndex() override;
    Value* GetStartIndex() override;
    Value* GetDefaultTabInterval() override;

    uint32_t start;
    uint32_t end;
    std::optional<double> defaultInterval;
};

class CorelTab : public VDGTab {
  public:
    // tab points into the style it belongs to (not owned).
    CorelTab(const TabData* tab, uint8_t leaderCharacter, uint16_t value);
    ~CorelTab() override;

    // A decimal tab (kind 3) aligns on the full stop; other tabs have no
    // alignment character. Asking does not change the tab.
    Value* GetAlignmentCharacter() override;
    Value* GetLeader() override;
    Value* GetPosition() override;
    Value* GetTabAlignment() override;

    const TabData* tab;
    uint8_t leaderCharacter;
    uint16_t value;
};
