/*
 * Builds one constant table out of the class lists and serves the registry's listing and name
 * lookup from it.
 */
#include "host/VDGElements.h"

#include <cstring>

namespace {

template <class C> Element* Make() {
    return new C();
}

// #C turns the class name into text, so an entry's name cannot drift from its class; the closing
// comma separates the entries.
#define VDG_CLASS_INFO_(C) VDGClassInfo{#C, &Make<C>, &C::ClassGetters},
const VDGClassInfo kClasses[] = {VDG_GETTER_CLASSES(VDG_CLASS_INFO_)
                                     VDG_LIST_CLASSES(VDG_CLASS_INFO_)};

} // namespace

std::span<const VDGClassInfo> VDGClassRegistry::All() {
    return std::span<const VDGClassInfo>(kClasses);
}

const VDGClassInfo* VDGClassRegistry::Find(const char* name) {
    if (!name)
        return nullptr;
    for (const VDGClassInfo& info : kClasses)
        if (std::strcmp(info.name, name) == 0)
            return &info;
    return nullptr;
}
