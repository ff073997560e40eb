/*
 * Checks what the import relies on in host elements: fresh ids, parents that delete their
 * children, class names and the recorder of chunk events. The id generator and the installed
 * recorder outlive a single test, so the tests measure from the current id and put the previous
 * recorder back.
 */
#include "host/VDElement.h"
#include "host/VDGElements.h"
#include "host/VDIDGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its destructions in an int it does not own, which must outlive it.
struct Counted : public VDGGroup {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

TEST(Element, IdsAreFreshAndGrow) {
    // Peeking uses up no id: if it gives 7, a gets 7, b gets 8 and the next peek gives 9.
    VDID next = VDIDGenerator::PeekNextID();
    VDGRectangle a;
    VDGDummyElement b;
    EXPECT_EQ(a.GetId(), next);
    EXPECT_EQ(b.GetId(), next + 1);
    EXPECT_EQ(VDIDGenerator::PeekNextID(), next + 2);
}

TEST(Element, OwnsItsChildrenAndTheirChildren) {
    int deaths = 0;
    {
        VDGDummyElement root;
        auto* child = new Counted(&deaths);
        child->AddChild(new Counted(&deaths));
        root.AddChild(child);
        root.AddChild(new Counted(&deaths));
        // A null child is ignored, so the count stays at 2.
        root.AddChild(nullptr);
        ASSERT_EQ(root.GetChildCount(), 2);
        EXPECT_EQ(root.GetChild(0), child);
        EXPECT_EQ(child->GetChildCount(), 1);
        EXPECT_EQ(root.GetChild(2), nullptr);
        EXPECT_EQ(root.GetChild(-1), nullptr);
        EXPECT_EQ(deaths, 0);
    }
    // Two children and one grandchild; the root is no Counted and adds nothing.
    EXPECT_EQ(deaths, 3);
}

TEST(Element, HostAndImplementationClassNames) {
    int deaths = 0;
    Counted c(&deaths);
    const Element& e = c;
    // Counted names no host class of its own and reports its base's, while the implementation name
    // follows the object's real type.
    EXPECT_STREQ(e.GetHostClassName(), "VDGGroup");
    EXPECT_EQ(ElementUtil::GetImplementationClassName(&e), "(anonymous namespace)::Counted");
    VDGColorList list;
    EXPECT_EQ(ElementUtil::GetImplementationClassName(&list), "VDGColorList");
    EXPECT_EQ(ElementUtil::GetImplementationClassName(nullptr), "");
    Element bare;
    EXPECT_STREQ(bare.GetHostClassName(), "Element");
    EXPECT_TRUE(bare.Getters().empty());
}

struct Recording : ElementRecorder {
    std::vector<std::string> events;
    void OnBeginChunk() override { events.push_back("begin"); }
    void OnEndChunk() override { events.push_back("end"); }
    void OnReferral(VDID id) override { events.push_back("referral " + std::to_string(id)); }
};

TEST(ElementUtil, ReportsToTheInstalledRecorderOnly) {
    ElementUtil::BeginChunk(); // no recorder: nothing happens
    Recording r;
    ElementRecorder* previous = ElementUtil::SetRecorder(&r);
    EXPECT_EQ(ElementUtil::GetRecorder(), &r);
    ElementUtil::BeginChunk();
    ElementUtil::MakeReferralElement(42);
    ElementUtil::EndChunk();
    // Uninstalled before r goes out of scope; the EndChunk after it must add no fourth event.
    EXPECT_EQ(ElementUtil::SetRecorder(previous), &r);
    ElementUtil::EndChunk();
    EXPECT_EQ(r.events, (std::vector<std::string>{"begin", "referral 42", "end"}));
}

} // namespace
