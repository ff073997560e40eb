/*
 * Keeps stories in the order they were added, duplicates included, and hands them back by index;
 * either output may be null.
 */
#include "store/CStoryTable.h"

void CStoryTable::AddStory(VDID storyId, uint32_t position) {
    entries.push_back(Entry{storyId, position});
}

bool CStoryTable::GetStory(int64_t index, VDID* storyId, uint32_t* position) const {
    if (index < 0 || index >= Count())
        return false;
    const Entry& e = entries[static_cast<size_t>(index)];
    if (storyId)
        *storyId = e.storyId;
    if (position)
        *position = e.position;
    return true;
}
