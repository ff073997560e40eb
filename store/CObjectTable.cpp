#include "store/CObjectTable.h"

#include "store/FlatIndex.h"

#include <algorithm>
#include <vector>

// The entries live in a treap ordered by table position (an implicit key:
// each node knows the size of its subtree), so inserting in the middle, the
// entry at an index and the index of an entry all cost O(log n). Existing
// entries never change their relative order, so "which of these comes
// first" is a stable question, and the finds keep, per key, either the
// first entry (keys that never change) or a heap of entries by table order
// from which entries whose kind has changed since are dropped when met.
// The indexes are flat (one probe array each) and a key with one entry, the
// usual case, keeps it inline: registering a million objects must not cost
// a million small allocations and scattered reads.
namespace {
constexpr uint32_t kNil = 0xFFFFFFFFu;
// Marks an entry list of the exact-key and position indexes that is a heap
// in `heaps` rather than one entry.
constexpr uint32_t kHeapBit = 0x80000000u;
} // namespace

struct CObjectTable::Impl {
    struct Node {
        uint32_t id;
        uint32_t kind;
        VDID elementId;
        uint32_t position;
        uint32_t left = kNil;
        uint32_t right = kNil;
        uint32_t parent = kNil;
        uint32_t size = 1;
        uint32_t priority;
        // The number of pages added before this entry, itself included (see
        // Before).
        uint32_t serial;
    };

    std::vector<Node> nodes;
    uint32_t root = kNil;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    int64_t pageInsert = 0;
    int64_t objectInsert = 0;
    uint32_t pageSerial = 0;

    // The first entry of a key; kNil when it has none.
    FlatIndex<uint32_t> firstLayerById; // kind 2
    FlatIndex<uint32_t> firstOtherById; // any other kind
    FlatIndex<uint32_t> firstByElementId;
    // Entry lists (kNil, an entry, or kHeapBit | heap) of the exact keys
    // and of the kind-3 entries by position; both may hold entries whose
    // kind has changed since, which are dropped when met.
    mutable FlatIndex<uint32_t> byKey;
    FlatIndex<uint32_t> objectsByPosition;
    mutable std::vector<std::vector<uint32_t>> heaps;
    // The entry Get read last, so that reading the table front to back
    // steps to the next entry instead of descending from the root.
    mutable int64_t cursorIndex = -1;
    mutable uint32_t cursorNode = kNil;

    static uint64_t Key(uint32_t id, uint32_t kind) { return (uint64_t(id) << 32) | kind; }

    uint32_t Size(uint32_t t) const { return t == kNil ? 0 : nodes[t].size; }
    void Update(uint32_t t) { nodes[t].size = 1 + Size(nodes[t].left) + Size(nodes[t].right); }
    void SetLeft(uint32_t t, uint32_t c) {
        nodes[t].left = c;
        if (c != kNil)
            nodes[c].parent = t;
    }
    void SetRight(uint32_t t, uint32_t c) {
        nodes[t].right = c;
        if (c != kNil)
            nodes[c].parent = t;
    }

    uint32_t NextPriority() {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<uint32_t>(seed >> 32);
    }

    // The first k entries of t go to l, the rest to r.
    void Split(uint32_t t, uint32_t k, uint32_t& l, uint32_t& r) {
        if (t == kNil) {
            l = r = kNil;
            return;
        }
        uint32_t leftSize = Size(nodes[t].left);
        if (leftSize < k) {
            uint32_t a, b;
            Split(nodes[t].right, k - leftSize - 1, a, b);
            SetRight(t, a);
            Update(t);
            l = t;
            r = b;
        } else {
            uint32_t a, b;
            Split(nodes[t].left, k, a, b);
            SetLeft(t, b);
            Update(t);
            l = a;
            r = t;
        }
    }

    uint32_t Merge(uint32_t a, uint32_t b) {
        if (a == kNil)
            return b;
        if (b == kNil)
            return a;
        if (nodes[a].priority > nodes[b].priority) {
            SetRight(a, Merge(nodes[a].right, b));
            Update(a);
            return a;
        }
        SetLeft(b, Merge(a, nodes[b].left));
        Update(b);
        return b;
    }

    void InsertAt(uint32_t index, uint32_t x) {
        cursorNode = kNil;
        uint32_t l, r;
        Split(root, index, l, r);
        if (l != kNil)
            nodes[l].parent = kNil;
        if (r != kNil)
            nodes[r].parent = kNil;
        root = Merge(Merge(l, x), r);
        nodes[root].parent = kNil;
    }

    uint32_t At(int64_t index) const {
        uint32_t t = root;
        auto k = static_cast<uint32_t>(index);
        while (t != kNil) {
            uint32_t leftSize = Size(nodes[t].left);
            if (k < leftSize) {
                t = nodes[t].left;
            } else if (k == leftSize) {
                return t;
            } else {
                k -= leftSize + 1;
                t = nodes[t].right;
            }
        }
        return kNil;
    }

    // The entry after x in table order; kNil after the last.
    uint32_t Next(uint32_t x) const {
        if (nodes[x].right != kNil) {
            x = nodes[x].right;
            while (nodes[x].left != kNil)
                x = nodes[x].left;
            return x;
        }
        while (nodes[x].parent != kNil && nodes[nodes[x].parent].right == x)
            x = nodes[x].parent;
        return nodes[x].parent;
    }

    uint32_t AtCursor(int64_t index) const {
        uint32_t x;
        if (cursorNode != kNil && index == cursorIndex)
            x = cursorNode;
        else if (cursorNode != kNil && index == cursorIndex + 1)
            x = Next(cursorNode);
        else
            x = At(index);
        cursorIndex = index;
        cursorNode = x;
        return x;
    }

    int64_t IndexOf(uint32_t x) const {
        int64_t index = Size(nodes[x].left);
        for (uint32_t t = x; nodes[t].parent != kNil; t = nodes[t].parent) {
            uint32_t p = nodes[t].parent;
            if (nodes[p].right == t)
                index += Size(nodes[p].left) + 1;
        }
        return index;
    }

    // Whether a comes before b in table order. A page is appended and
    // everything else is inserted after the last page, so the entries of
    // one page (of one serial) stay together and come after those of every
    // earlier page: the serials order entries of different pages without
    // the walk up the tree, which a drawing that repeats its ids across
    // pages would otherwise take on every registration.
    bool Before(uint32_t a, uint32_t b) const {
        if (nodes[a].serial != nodes[b].serial)
            return nodes[a].serial < nodes[b].serial;
        return IndexOf(a) < IndexOf(b);
    }

    // Keeps the entry that comes first in table order; x has just been
    // inserted at xIndex.
    void KeepFirst(FlatIndex<uint32_t>& map, uint64_t key, uint32_t x, int64_t xIndex) {
        auto [first, inserted] = map.TryEmplace(key, x);
        if (inserted)
            return;
        if (*first == kNil)
            *first = x;
        else if (nodes[*first].serial == nodes[x].serial && xIndex < IndexOf(*first))
            *first = x;
    }

    // Min-heaps by table order.
    struct Later {
        const Impl* impl;
        bool operator()(uint32_t a, uint32_t b) const { return impl->Before(b, a); }
    };
    void HeapPush(std::vector<uint32_t>& heap, uint32_t x) const {
        heap.push_back(x);
        std::push_heap(heap.begin(), heap.end(), Later{this});
    }
    // The first entry of the heap that still has `kind`; kNil when none.
    uint32_t HeapFirst(std::vector<uint32_t>& heap, uint32_t kind) const {
        while (!heap.empty() && nodes[heap.front()].kind != kind) {
            std::pop_heap(heap.begin(), heap.end(), Later{this});
            heap.pop_back();
        }
        return heap.empty() ? kNil : heap.front();
    }

    // Adds x to the entry list of `key`.
    void Push(FlatIndex<uint32_t>& index, uint64_t key, uint32_t x) const {
        auto [list, inserted] = index.TryEmplace(key, x);
        if (inserted)
            return;
        if (*list == kNil) {
            *list = x;
            return;
        }
        if (!(*list & kHeapBit)) {
            const uint32_t single = *list;
            *list = kHeapBit | static_cast<uint32_t>(heaps.size());
            heaps.push_back({single});
        }
        HeapPush(heaps[*list & ~kHeapBit], x);
    }
    // The first entry of the list of `key` that still has `kind`; kNil when
    // none.
    uint32_t First(FlatIndex<uint32_t>& index, uint64_t key, uint32_t kind) const {
        uint32_t* list = index.Find(key);
        if (!list || *list == kNil)
            return kNil;
        if (*list & kHeapBit)
            return HeapFirst(heaps[*list & ~kHeapBit], kind);
        if (nodes[*list].kind == kind)
            return *list;
        *list = kNil;
        return kNil;
    }
};

CObjectTable::CObjectTable() : impl(std::make_unique<Impl>()) {}
CObjectTable::~CObjectTable() = default;

void CObjectTable::Add(uint32_t id, uint32_t kind, VDID elementId, uint32_t position) {
    Impl& m = *impl;
    int64_t n = Count();
    int64_t target = n;
    if (kind == 0 || kind == 1) {
        m.pageInsert = n;
        m.objectInsert = n + 1;
        ++m.pageSerial;
    } else {
        int64_t t = (kind == 2 ? m.pageInsert : m.objectInsert) + 1;
        if (t < n)
            target = t;
    }

    auto x = static_cast<uint32_t>(m.nodes.size());
    Impl::Node node;
    node.id = id;
    node.kind = kind;
    node.elementId = elementId;
    node.position = position;
    node.priority = m.NextPriority();
    node.serial = m.pageSerial;
    m.nodes.push_back(node);
    m.InsertAt(static_cast<uint32_t>(target), x);

    m.KeepFirst(kind == 2 ? m.firstLayerById : m.firstOtherById, id, x, target);
    m.KeepFirst(m.firstByElementId, elementId, x, target);
    m.Push(m.byKey, Impl::Key(id, kind), x);
    if (kind == 3)
        m.Push(m.objectsByPosition, position, x);
}

bool CObjectTable::Get(int64_t index, uint32_t* id, uint32_t* kind, VDID* elementId,
                       uint32_t* position) const {
    if (index < 0 || index >= Count())
        return false;
    const Impl::Node& e = impl->nodes[impl->AtCursor(index)];
    if (id)
        *id = e.id;
    if (kind)
        *kind = e.kind;
    if (elementId)
        *elementId = e.elementId;
    if (position)
        *position = e.position;
    return true;
}

int64_t CObjectTable::FindElementId(uint32_t id, uint32_t kindRule) const {
    const auto& map = kindRule == 2 ? impl->firstLayerById : impl->firstOtherById;
    const uint32_t* first = map.Find(id);
    return !first || *first == kNil ? -1 : static_cast<int64_t>(impl->nodes[*first].elementId);
}

int64_t CObjectTable::FindKey(uint32_t id, uint32_t kind) const {
    uint32_t x = impl->First(impl->byKey, Impl::Key(id, kind), kind);
    return x == kNil ? -1 : impl->IndexOf(x);
}

uint32_t CObjectTable::FindPosition(uint32_t id, uint32_t kind) const {
    uint32_t x = impl->First(impl->byKey, Impl::Key(id, kind), kind);
    return x == kNil ? 0 : impl->nodes[x].position;
}

int64_t CObjectTable::FindByElementId(VDID elementId) const {
    const uint32_t* first = impl->firstByElementId.Find(elementId);
    return !first || *first == kNil ? -1 : impl->IndexOf(*first);
}

int64_t CObjectTable::ConsumeObjectAt(uint32_t position) {
    Impl& m = *impl;
    uint32_t x = m.First(m.objectsByPosition, position, 3);
    if (x == kNil)
        return -1;
    m.nodes[x].kind = 10;
    m.Push(m.byKey, Impl::Key(m.nodes[x].id, 10), x);
    return m.IndexOf(x);
}

bool CObjectTable::SetKind(int64_t index, uint32_t kind) {
    Impl& m = *impl;
    if (index < 0 || index >= Count())
        return false;
    const uint32_t x = m.At(index);
    Impl::Node& e = m.nodes[x];
    const uint32_t old = e.kind;
    if (old == kind)
        return true;
    e.kind = kind;
    // The heaps drop the entry under its old kind when they meet it.
    m.Push(m.byKey, Impl::Key(e.id, kind), x);
    if (kind == 3)
        m.Push(m.objectsByPosition, e.position, x);
    if ((old == 2) != (kind == 2)) {
        // The entry moves between the layer and non-layer finds; which entry
        // of its id comes first there is asked again of the whole table.
        m.firstLayerById[e.id] = kNil;
        m.firstOtherById[e.id] = kNil;
        for (int64_t i = Count() - 1; i >= 0; --i) {
            const uint32_t y = m.At(i);
            if (m.nodes[y].id == e.id)
                (m.nodes[y].kind == 2 ? m.firstLayerById : m.firstOtherById)[e.id] = y;
        }
    }
    return true;
}

int64_t CObjectTable::Count() const {
    return static_cast<int64_t>(impl->nodes.size());
}

void CObjectTable::Clear() {
    Impl& m = *impl;
    m.nodes.clear();
    m.root = kNil;
    m.firstLayerById.Clear();
    m.firstOtherById.Clear();
    m.firstByElementId.Clear();
    m.byKey.Clear();
    m.objectsByPosition.Clear();
    m.heaps.clear();
    m.cursorNode = kNil;
}

int64_t CObjectTable::PageInsertPosition() const {
    return impl->pageInsert;
}
int64_t CObjectTable::ObjectInsertPosition() const {
    return impl->objectInsert;
}
