#pragma once
// Handing a child element to its parent. AddChild grows the parent's list and
// may run out of memory doing so; until the list holds the child, the child
// is still owned here and goes with the failure instead of being lost.
#include "host/VDElement.h"

#include <memory>

// Adds `child` to `parent` and returns it, now the parent's. A null child is
// nothing to add.
template <class T> T* Adopt(Element* parent, std::unique_ptr<T> child) {
    parent->AddChild(child.get());
    return child.release();
}

// The same for a child just made or returned by a conversion routine: it is
// owned from the call on. A child that has taken parts its maker still holds
// must be made into a unique_ptr, and the parts let go, before this call.
template <class T> T* Adopt(Element* parent, T* child) {
    return Adopt(parent, std::unique_ptr<T>(child));
}
