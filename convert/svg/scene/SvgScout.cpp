#include "convert/svg/scene/SvgScout.h"

#include "convert/svg/model/SvgValues.h"
#include "host/VDElement.h"
#include "host/VDValue.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace convert {

namespace {
// Pages follow one another in id order; what comes before the first page
// (and the master page's content) is never freed, what comes after every
// page (blends, text flows) names elements from outside any page.
constexpr int kBeforePages = -1;
constexpr int kAfterPages = std::numeric_limits<int>::max();

void SortUnique(std::vector<uint64_t>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ids.shrink_to_fit();
}

} // namespace

class SvgScout::Impl {
  public:
    explicit Impl(SvgScenePlan& plan) : plan_(plan) {}

    void Publication(const SvgElement& publication) {
        plan_.publicationId = publication.id;
        Deliver(publication);
    }
    void Add(const SvgElement& element) {
        if (SvgIs(element, SvgType::RegularSpread))
            pageStarts_.push_back(element.id);
        Deliver(element);
    }

    void Settle() {
        SettleOwned();
        SettleKept();
        SettleStories();
        // What the scout learnt is in the plan now; its notes, a few
        // numbers for every element of the drawing, go before the drawing
        // starts (clearing a list would keep its room).
        pageStarts_ = {};
        tops_ = {};
        refs_ = {};
        groups_ = {};
        textHolders_ = {};
        texts_ = {};
        stories_ = {};
        flowStories_ = {};
    }

  private:
    struct Ref {
        uint64_t target, fromTop;
        int fromPage;
    };
    struct TextUse {
        uint64_t story, top;
        int page;
    };

    void Deliver(const SvgElement& element) {
        // Everything a call makes is newer than what came before it, so a
        // delivered element's ids lie above the previous one's.
        uint64_t before = plan_.lastId;
        top_ = element.id;
        lowest_ = std::numeric_limits<uint64_t>::max();
        Walk(element, 0, 0, true);
        if (lowest_ <= before)
            plan_.ordered = false;
        tops_.push_back({plan_.lastId, top_});
    }

    int PageOf(uint64_t id) const {
        auto it = std::upper_bound(pageStarts_.begin(), pageStarts_.end(), id);
        return it == pageStarts_.begin() ? kBeforePages : int(it - pageStarts_.begin()) - 1;
    }
    int CurrentPage() const {
        return pageStarts_.empty() ? kBeforePages : int(pageStarts_.size()) - 1;
    }
    // The delivered element that holds the id.
    uint64_t TopOf(uint64_t id) const {
        auto it =
            std::lower_bound(tops_.begin(), tops_.end(), std::pair<uint64_t, uint64_t>{id, 0});
        return it == tops_.end() ? 0 : it->second;
    }

    void Refer(uint64_t target, int fromPage) { refs_.push_back({target, top_, fromPage}); }

    void Walk(const SvgElement& e, uint64_t parent, int depth, bool unpacked) {
        if (depth > kMaxSvgElementDepth)
            return;
        uint64_t id = e.id;
        plan_.lastId = std::max(plan_.lastId, id);
        lowest_ = std::min(lowest_, id);
        // Blends and text flows as the scene takes them: blends delivered
        // on their own, text flows also out of containers.
        bool blend = SvgIs(e, SvgType::Blend) && depth == 0;
        if (blend || (SvgIs(e, SvgType::TextFlow) && unpacked)) {
            for (uint64_t r : blend ? SvgRefList(e, kBlendIdRefList) : SvgRefList(e, kIdRefList))
                Refer(r, kAfterPages);
            if (auto path = SvgRef(e, kPathIdRef))
                Refer(*path, kAfterPages);
            if (auto story = SvgRef(e, kStoryIdRef))
                flowStories_.insert(*story);
            plan_.late.push_back(e);
        } else if (SvgIs(e, SvgType::Group) || SvgIs(e, SvgType::CompositePath)) {
            std::vector<uint64_t> members = SvgRefList(e, kIdRefList).Vector();
            for (uint64_t r : members)
                Refer(r, CurrentPage());
            groups_.push_back({id, std::move(members)});
        } else if (SvgIs(e, SvgType::ClipGroup)) {
            if (auto content = SvgRef(e, kContentIdRef)) {
                plan_.owned.push_back(*content);
                Refer(*content, CurrentPage());
            }
            if (auto shape = SvgRef(e, kClippingPathIdRef)) {
                if (*shape != parent)
                    plan_.owned.push_back(*shape);
                Refer(*shape, CurrentPage());
            }
        } else if (SvgIs(e, SvgType::ParentStory) && depth == 0) {
            stories_.push_back(id);
        }
        if (SvgIs(e, SvgType::Text) || SvgIs(e, SvgType::TextPath) ||
            SvgIs(e, SvgType::TextLocation)) {
            if (!SvgIs(e, SvgType::TextLocation) && parent != 0)
                textHolders_.push_back({id, parent});
            if (auto story = SvgRef(e, kStoryIdRef))
                texts_.push_back({*story, top_, CurrentPage()});
        }
        bool container = SvgIs(e, SvgType::DummyElement);
        for (const SvgElement& c : e.children)
            Walk(c, id, depth + 1, (depth == 0 || unpacked) && container);
    }

    // What the owners draw, as the scene would settle it with everything
    // delivered.
    void SettleOwned() {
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
                if (it != textHolders_.end() && it->first == r)
                    plan_.owned.push_back(it->second);
            }
        groups_.clear();
        textHolders_.clear();
        SortUnique(plan_.owned);
    }

    // Elements named from outside their page outlive it, and so does all
    // that they name in turn.
    void SettleKept() {
        std::unordered_set<uint64_t> kept;
        std::vector<uint64_t> work;
        auto keep = [&](uint64_t id) {
            uint64_t top = TopOf(id);
            if (top != 0 && kept.insert(top).second)
                work.push_back(top);
        };
        std::unordered_map<uint64_t, std::vector<uint64_t>> named; // by the top naming them
        for (const Ref& r : refs_) {
            int page = PageOf(r.target);
            if (page == kBeforePages)
                continue;
            if (page != r.fromPage)
                keep(r.target);
            else
                named[r.fromTop].push_back(r.target);
        }
        refs_.clear();
        while (!work.empty()) {
            uint64_t top = work.back();
            work.pop_back();
            auto it = named.find(top);
            if (it != named.end())
                for (uint64_t target : it->second)
                    keep(target);
        }
        plan_.keep.assign(kept.begin(), kept.end());
        SortUnique(plan_.keep);
    }

    // A story goes with the last page whose texts read it; one the master
    // page, a text flow or an element outliving its page reads stays.
    void SettleStories() {
        std::unordered_map<uint64_t, int> last;
        for (uint64_t story : stories_)
            last[story] = 0;
        auto kept = [&](uint64_t id) {
            return std::binary_search(plan_.keep.begin(), plan_.keep.end(), id);
        };
        for (const TextUse& t : texts_) {
            int page = t.page == kBeforePages || kept(t.top) ? kAfterPages : t.page;
            int& l = last[t.story];
            l = std::max(l, page);
        }
        for (uint64_t story : stories_) {
            int page = last[story];
            if (page != kAfterPages && !flowStories_.count(story) && !kept(story))
                plan_.storyPages.push_back({story, size_t(page)});
        }
        std::sort(plan_.storyPages.begin(), plan_.storyPages.end());
        texts_.clear();
        stories_.clear();
    }

    SvgScenePlan& plan_;
    uint64_t top_ = 0, lowest_ = 0;
    std::vector<uint64_t> pageStarts_;
    // (the highest id of a delivered element's, its id), in delivery order.
    std::vector<std::pair<uint64_t, uint64_t>> tops_;
    std::vector<Ref> refs_;
    std::vector<std::pair<uint64_t, std::vector<uint64_t>>> groups_;
    std::vector<std::pair<uint64_t, uint64_t>> textHolders_; // (text, its holder)
    std::vector<TextUse> texts_;
    std::vector<uint64_t> stories_;
    std::unordered_set<uint64_t> flowStories_;
};

SvgScout::SvgScout(SvgScenePlan& plan) : impl_(std::make_unique<Impl>(plan)) {}
SvgScout::~SvgScout() = default;

void SvgScout::Publication(const SvgElement& publication) {
    impl_->Publication(publication);
}
void SvgScout::Add(const SvgElement& element) {
    impl_->Add(element);
}
void SvgScout::Settle() {
    impl_->Settle();
}

bool SvgWorthPlanning(Element& publication) {
    std::unique_ptr<Value> pages(publication.CallGetter("GetNumTotalPages"));
    return !(pages && pages->GetType() == VT::kUnInteger32 &&
             static_cast<const ValueUnInteger32&>(*pages).GetValue() <= 1);
}

} // namespace convert
