/*
 * Describes runs of tabs and single tabs to the host, with positions and intervals in points.
 * CorelTab reads its TabData on each call, so the style that holds it must outlive the tab, and a
 * null one makes its getters answer null.
 */
#include "elements/TextTabs.h"

#include "host/VDValueUtil.h"
#include "records/StyleAttributes.h"

#include <cstdio>

namespace {
constexpr uint32_t kDecimalTab = 3;
}

CorelTabRun::CorelTabRun(uint32_t start, uint32_t end, std::optional<double> defaultInterval)
    : start(start), end(end), defaultInterval(defaultInterval) {}

CorelTabRun::~CorelTabRun() = default;

Value* CorelTabRun::GetEndIndex() {
    return ValueUtil::CreateValueUnInteger32(end, nullptr);
}
Value* CorelTabRun::GetStartIndex() {
    return ValueUtil::CreateValueUnInteger32(start, nullptr);
}
Value* CorelTabRun::GetDefaultTabInterval() {
    // Tests whether an interval was given, not its value, so an interval of 0 is still answered.
    if (!defaultInterval)
        return nullptr;
    return ValueUtil::CreateValueLength(*defaultInterval, UNITS::LINEAR::kPoints, nullptr);
}

CorelTab::CorelTab(const TabData* tab, uint8_t leaderCharacter, uint16_t value)
    : tab(tab), leaderCharacter(leaderCharacter), value(value) {}

CorelTab::~CorelTab() = default;

Value* CorelTab::GetAlignmentCharacter() {
    if (!tab || tab->tabKind != kDecimalTab)
        return nullptr;
    return ValueUtil::CreateValueString(".", kVDWritingScriptDefault, nullptr);
}

Value* CorelTab::GetLeader() {
    // The tab's own leader field only switches the leader on; the character shown is the one
    // passed to the constructor.
    if (!tab || tab->leader == 0)
        return nullptr;
    // Room for one character and the closing zero.
    char text[2];
    std::snprintf(text, sizeof text, "%c", leaderCharacter);
    return ValueUtil::CreateValueString(text, kVDWritingScriptDefault, nullptr);
}

Value* CorelTab::GetPosition() {
    if (!tab)
        return nullptr;
    return ValueUtil::CreateValueLength(tab->tabPosition, UNITS::LINEAR::kPoints, nullptr);
}

Value* CorelTab::GetTabAlignment() {
    if (!tab)
        return nullptr;
    int32_t code;
    // Kinds 1 and 2 change places, so kind 1 gives 2 and kind 2 gives 1. Kinds 0 and 3 keep their
    // number, and unknown kinds give 6.
    switch (tab->tabKind) {
    case 0:
        code = 0;
        break;
    case 1:
        code = 2;
        break;
    case 2:
        code = 1;
        break;
    case 3:
        code = 3;
        break;
    default:
        code = 6;
        break;
    }
    return ValueUtil::CreateValueTabAlignmentEnum(code, nullptr);
}
