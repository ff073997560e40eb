#include "store/CObjectTable.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

// The entries live in a treap ordered by table position (an implicit key:
// each node knows the size of its subtree), so inserting in the middle, the
// entry at an index and the index of an entry all cost O(log n). Existing
// entries never change their relative order, so "which of these comes
// first" is a stable question, and the finds keep, per key, either the
// first entry (keys that never change) or a heap of entries by table order
// from which entries whose kind has changed since are dropped when met.
namespace {
constexpr uint32_t kNil = 0xFFFFFFFFu;
}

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
    };

    std::vector<Node> nodes;
    uint32_t root = kNil;
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    int64_t pageInsert = 0;
    int64_t objectInsert = 0;

    std::unordered_map<uint32_t, uint32_t> firstLayerById; // kind 2
    std::unordered_map<uint32_t, uint32_t> firstOtherById; // any other kind
    std::unordered_map<VDID, uint32_t> firstByElementId;
    // Exact keys: the kind-3 heaps may hold entries consumed since.
    mutable std::unordered_map<uint64_t, std::vector<uint32_t>> byKey;
    // Kind-3 entries by position; consumed ones are dropped when met.
    std::unordered_map<uint32_t, std::vector<uint32_t>> objectsByPosition;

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

    int64_t IndexOf(uint32_t x) const {
        int64_t index = Size(nodes[x].left);
        for (uint32_t t = x; nodes[t].parent != kNil; t = nodes[t].parent) {
            uint32_t p = nodes[t].parent;
            if (nodes[p].right == t)
                index += Size(nodes[p].left) + 1;
        }
        return index;
    }

    // Keeps the entry that comes first in table order.
    template <class Map, class K> void KeepFirst(Map& map, const K& key, uint32_t x) {
        auto [it, inserted] = map.try_emplace(key, x);
        if (!inserted && IndexOf(x) < IndexOf(it->second))
            it->second = x;
    }

    // Min-heaps by table order.
    struct Later {
        const Impl* impl;
        bool operator()(uint32_t a, uint32_t b) const { return impl->IndexOf(a) > impl->IndexOf(b); }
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
    m.nodes.push_back(node);
    m.InsertAt(static_cast<uint32_t>(target), x);

    m.KeepFirst(kind == 2 ? m.firstLayerById : m.firstOtherById, id, x);
    m.KeepFirst(m.firstByElementId, elementId, x);
    m.HeapPush(m.byKey[Impl::Key(id, kind)], x);
    if (kind == 3)
        m.HeapPush(m.objectsByPosition[position], x);
}

bool CObjectTable::Get(int64_t index, uint32_t* id, uint32_t* kind, VDID* elementId,
                       uint32_t* position) const {
    if (index < 0 || index >= Count())
        return false;
    const Impl::Node& e = impl->nodes[impl->At(index)];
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
    auto it = map.find(id);
    return it == map.end() ? -1 : static_cast<int64_t>(impl->nodes[it->second].elementId);
}

int64_t CObjectTable::FindKey(uint32_t id, uint32_t kind) const {
    auto it = impl->byKey.find(Impl::Key(id, kind));
    if (it == impl->byKey.end())
        return -1;
    uint32_t x = impl->HeapFirst(it->second, kind);
    return x == kNil ? -1 : impl->IndexOf(x);
}

uint32_t CObjectTable::FindPosition(uint32_t id, uint32_t kind) const {
    auto it = impl->byKey.find(Impl::Key(id, kind));
    if (it == impl->byKey.end())
        return 0;
    uint32_t x = impl->HeapFirst(it->second, kind);
    return x == kNil ? 0 : impl->nodes[x].position;
}

int64_t CObjectTable::FindByElementId(VDID elementId) const {
    auto it = impl->firstByElementId.find(elementId);
    return it == impl->firstByElementId.end() ? -1 : impl->IndexOf(it->second);
}

int64_t CObjectTable::ConsumeObjectAt(uint32_t position) {
    Impl& m = *impl;
    auto it = m.objectsByPosition.find(position);
    if (it == m.objectsByPosition.end())
        return -1;
    uint32_t x = m.HeapFirst(it->second, 3);
    if (x == kNil)
        return -1;
    m.nodes[x].kind = 10;
    m.HeapPush(m.byKey[Impl::Key(m.nodes[x].id, 10)], x);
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
    m.HeapPush(m.byKey[Impl::Key(e.id, kind)], x);
    if (kind == 3)
        m.HeapPush(m.objectsByPosition[e.position], x);
    if ((old == 2) != (kind == 2)) {
        // The entry moves between the layer and non-layer finds; which entry
        // of its id comes first there is asked again of the whole table.
        m.firstLayerById.erase(e.id);
        m.firstOtherById.erase(e.id);
        for (int64_t i = Count() - 1; i >= 0; --i) {
            const uint32_t y = m.At(i);
            if (m.nodes[y].id == e.id)
                (m.nodes[y].kind == 2 ? m.firstLayerById : m.firstOtherById)[e.id] = y;
        }
    }
    return true;
}

int64_t CObjectTable::Count() const { return static_cast<int64_t>(impl->nodes.size()); }

void CObjectTable::Clear() {
    Impl& m = *impl;
    m.nodes.clear();
    m.root = kNil;
    m.firstLayerById.clear();
    m.firstOtherById.clear();
    m.firstByElementId.clear();
    m.byKey.clear();
    m.objectsByPosition.clear();
}

int64_t CObjectTable::PageInsertPosition() const { return impl->pageInsert; }
int64_t CObjectTable::ObjectInsertPosition() const { return impl->objectInsert; }
