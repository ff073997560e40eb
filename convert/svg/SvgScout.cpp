/*
 * Walks the elements of an import and fills a SvgScenePlan from them. OnPublication and OnElement
 * hand each element to Walk, which copies blends and text flows into the plan and notes groups,
 * text holders and references by id. Settle resolves those notes once the ids are known, giving
 * plan_.owned (what an owner draws) and plan_.keep (what is named from another page). Pages are
 * told apart by id alone: an element belongs to the last regular spread whose id is not above its
 * own.
 */
#include "convert/svg/SvgScout.h"

#include "convert/svg/SvgElementReader.h"
#include "convert/svg/SvgValues.h"
#include "host/VDElement.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// Where a page's ids begin: pages follow one another in id order.
constexpr int kBeforePages = -1;
// No page index equals this, so whatever a blend or text flow names on a page counts as named from
// elsewhere and is kept.
constexpr int kAfterPages = std::numeric_limits<int>::max();

// Matches the class name after its "VDG" prefix; a null name or another prefix matches nothing.
bool Is(const Element& e, const char* type) {
    const char* c = e.GetHostClassName();
    return c && std::strncmp(c, "VDG", 3) == 0 && std::strcmp(c + 3, type) == 0;
}

// Several owners or references may name the same id; the plan lists it once, in ascending order.
void SortUnique(std::vector<uint64_t>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ids.shrink_to_fit();
}

// Holds references to the plan and the charset, so both must outlive the sink.
class ScoutSink : public ImportSink {
  public:
    ScoutSink(SvgScenePlan& plan, const std::string& charset) : plan_(plan), charset_(charset) {}

    void OnPublication(Element& publication) override {
        plan_.publicationId = publication.GetId();
        // Parent 0 marks a top-level element. The walk also raises lastId, which the first
        // OnElement compares against.
        Walk(publication, 0, 0);
    }
    void OnMark(const ImportMark&) override {}
    void OnElement(Element& element) override {
        // Everything a call makes is newer than what came before it.
        if (element.GetId() <= plan_.lastId)
            plan_.ordered = false;
        // Noted before the walk, so that CurrentPage already counts the new page for what the
        // spread contains.
        if (Is(element, "RegularSpread"))
            pageStarts_.push_back(element.GetId());
        Walk(element, 0, 0);
    }
    void OnEnd() override { Settle(); }

    // What the owners name, and what outlives its page.
    void Settle() {
        // Sorted for the binary search below. This waits until the end because a group may name a
        // text that arrives after it.
        std::sort(textHolders_.begin(), textHolders_.end());
        for (const auto& [owner, members] : groups_)
            for (uint64_t r : members) {
                if (r == owner)
                    continue;
                plan_.owned.push_back(r);
                // A group names a text by its frame's text; the frame comes
                // with it.
                auto it = std::lower_bound(textHolders_.begin(), textHolders_.end(),
                                           std::pair<uint64_t, uint64_t>{r, 0});
                // Stored holder ids are not 0, so searching for (r, 0) lands on the first pair for
                // text r. With pairs (12, 11) and (20, 19), r = 12 finds (12, 11) and 11 becomes
                // owned too.
                if (it != textHolders_.end() && it->first == r)
                    plan_.owned.push_back(it->second);
            }
        // Emptied, as refs_ is below, so a second Settle adds nothing twice.
        groups_.clear();
        SortUnique(plan_.owned);
        for (const auto& [target, from] : refs_) {
            int page = PageOf(target);
            // What comes before the first page needs no entry, nor does a target on the page that
            // names it. A target on page 0 named from page 1 is kept.
            if (page != kBeforePages && page != from)
                plan_.keep.push_back(target);
        }
        refs_.clear();
        SortUnique(plan_.keep);
    }

  private:
    int PageOf(uint64_t id) const {
        // With pages starting at ids 100 and 200, id 150 gives page 0, id 200 gives page 1 and id
        // 50 gives kBeforePages. The starts must be ascending.
        auto it = std::upper_bound(pageStarts_.begin(), pageStarts_.end(), id);
        return it == pageStarts_.begin() ? kBeforePages : int(it - pageStarts_.begin()) - 1;
    }
    int CurrentPage() const {
        return pageStarts_.empty() ? kBeforePages : int(pageStarts_.size()) - 1;
    }

    void Refer(uint64_t target, int from) { refs_.push_back({target, from}); }

    void Walk(Element& e, uint64_t parent, int depth) {
        if (depth > kMaxSvgElementDepth)
            return;
        uint64_t id = e.GetId();
        plan_.lastId = std::max(plan_.lastId, id);
        if (Is(e, "Blend") || Is(e, "TextFlow")) {
            // Read in full, because the element itself goes into the plan. Its references are
            // taken before the move, and its children are not walked.
            SvgElement late = SvgReadElement(e, charset_);
            const char* list = Is(e, "Blend") ? "BlendIdRefList" : "IdRefList";
            for (uint64_t r : SvgRefList(late, list))
                Refer(r, kAfterPages);
            if (auto path = SvgRef(late, "PathIdRef"))
                Refer(*path, kAfterPages);
            plan_.late.push_back(std::move(late));
            return;
        }
        if (Is(e, "Group") || Is(e, "CompositePath")) {
            SvgElement group = SvgReadElement(e, charset_);
            std::vector<uint64_t> members = SvgRefList(group, "IdRefList");
            // Must run before members is moved into groups_.
            for (uint64_t r : members)
                Refer(r, CurrentPage());
            groups_.push_back({id, std::move(members)});
        } else if (Is(e, "ClipGroup")) {
            SvgElement clip = SvgReadElement(e, charset_);
            if (auto content = SvgRef(clip, "ContentIdRef")) {
                plan_.owned.push_back(*content);
                Refer(*content, CurrentPage());
            }
            if (auto shape = SvgRef(clip, "ClippingPathIdRef")) {
                // A clip group may sit inside its own clipping shape, and that holder is not
                // marked owned. The reference is recorded either way.
                if (*shape != parent)
                    plan_.owned.push_back(*shape);
                Refer(*shape, CurrentPage());
            }
        } else if ((Is(e, "Text") || Is(e, "TextPath")) && parent != 0) {
            textHolders_.push_back({id, parent});
        }
        for (Element* c : e.GetChildren())
            if (c)
                Walk(*c, id, depth + 1);
    }

    SvgScenePlan& plan_;
    const std::string& charset_;
    // Ids of the regular spreads in delivery order; a page's index is its position here.
    std::vector<uint64_t> pageStarts_;
    std::vector<std::pair<uint64_t, std::vector<uint64_t>>> groups_;
    std::vector<std::pair<uint64_t, uint64_t>> textHolders_; // (text, its holder)
    std::vector<std::pair<uint64_t, int>> refs_; // (named id, page of the one naming it)
};
} // namespace

void SvgScoutDrawing(const PluginModule& module, const std::string& path,
                     const ImportOptions& import, SvgScenePlan& plan) {
    ImportOptions quiet = import;
    quiet.onWarning = nullptr; // told once, by the reading that draws
    ScoutSink sink(plan, import.values.charset);
    try {
        RunImport(module, path, quiet, sink);
    } catch (...) {
        // Resolves what had arrived before the failure, since OnEnd may not have been reached.
        sink.Settle();
        throw;
    }
}
