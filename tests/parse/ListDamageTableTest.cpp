// One changed byte in the id, size or type of a page, layer, group or object
// list, in a plain and in a compressed drawing: the import may read less than
// the drawing holds, or refuse it, but never loses a page, layer, group or
// object without a warning.
#include "parse/ImportHarness.h"
#include "support/DocumentBuilder.h"
#include "support/WarningRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

using namespace docbuild;
using namespace parsetest;

namespace {

constexpr uint32_t kPage = 1, kLayer = 2, kObject = 3, kGroupStart = 5;

// The lists whose damage the walks must notice, in tree order.
void CollectTargets(Node& node, std::vector<Node*>& out) {
    static const std::string kTypes[] = {"page", "gobj", "layr", "grp ", "obj ", "lgob"};
    if (node.kind != Node::Kind::List)
        return;
    // A list goes in before its children, and a list of another type is still searched, so two
    // equal trees give the same list at the same index.
    if (std::find(std::begin(kTypes), std::end(kTypes), node.listType) != std::end(kTypes))
        out.push_back(&node);
    for (Node& child : node.children)
        CollectTargets(child, out);
}

// The spec holds two pages, three layers, one group and seven objects: rectangles 1 to 7, of which
// 2 and 3 sit in group 10.
std::vector<Node> Body(int v) {
    DocumentSpec d;
    d.version = v;
    d.pages = {{Layer(v, {Rect(v, 1), Group(v, 10, {Rect(v, 2), Rect(v, 3)}), Rect(v, 4)}),
                Layer(v, {Rect(v, 5)})},
               {Layer(v, {Rect(v, 6), Rect(v, 7)})}};
    return Document(d).children;
}

Node Drawing(int v, std::vector<Node> body, bool compressed) {
    if (!compressed)
        return riff::Riff(FormType(v), std::move(body));
    return riff::Riff(FormType(v), {riff::Chunk("vrsn", riff::Bytes().u16(uint16_t(v * 100))),
                                    riff::CmprList(body)});
}

// How many pages, layers, objects and groups the parse registered; empty
// when the drawing was refused.
std::map<uint32_t, size_t> Counts(const std::vector<uint8_t>& bytes, size_t* warnings) {
    // The recorder outlives the import: the inner block destroys the import first, so warnings
    // given while it is torn down are counted too.
    WarningRecorder recorder;
    std::map<uint32_t, size_t> counts;
    {
        Import import(bytes);
        int16_t parsed = 0;
        try {
            parsed = import.Parse();
        } catch (const char*) {
            // A thrown text is taken as a refusal, the same as a parse that returns 0; an
            // exception of another type would leave this function.
            parsed = 0;
        }
        if (parsed == 1)
            for (uint32_t kind : DocumentKinds(import.store()))
                if (kind == kPage || kind == kLayer || kind == kObject || kind == kGroupStart)
                    ++counts[kind];
    }
    *warnings = recorder.texts.size();
    return counts;
}

enum class Field { kId, kSize, kType };

} // namespace

TEST(ListDamageTable, NoListIsLostWithoutAWarning) {
    const uint8_t kChanges[] = {0x01, 0x20, 0x80, 0xFF};
    int silent = 0, checked = 0;
    for (int v : {6, 7, 10}) {
        for (bool compressed : {false, true}) {
            if (compressed && v < 7)
                continue;
            std::vector<Node> body = Body(v);
            size_t warnings = 0;
            std::map<uint32_t, size_t> whole =
                Counts(riff::Build(Drawing(v, body, compressed)).bytes, &warnings);
            // The undamaged drawing must parse without a warning, since a warning excuses a loss
            // further down.
            ASSERT_EQ(warnings, 0u);
            ASSERT_EQ(whole[kPage], 2u);
            ASSERT_EQ(whole[kObject], 7u);
            std::vector<Node*> targets;
            for (Node& n : body)
                CollectTargets(n, targets);
            // These are 32 lists; with 3 fields, 4 bytes and 4 changes that makes 1536 damaged
            // drawings per round, and 7680 over the five rounds (6 plain, 7 and 10 both ways). The
            // fixed number makes the test fail if CollectTargets misses a list.
            ASSERT_EQ(targets.size(), 3u + 3u + 5u + 1u + 7u + 5u + 1u + 7u);
            for (size_t t = 0; t < targets.size(); ++t) {
                // A RIFF size leaves out the 8 bytes of id and size; the next line rounds an odd
                // result down, 37 to 36.
                int32_t size = int32_t(riff::Build(*targets[t]).bytes.size()) - 8;
                size -= size & 1;
                for (Field field : {Field::kId, Field::kSize, Field::kType}) {
                    for (int k = 0; k < 4; ++k) {
                        for (uint8_t change : kChanges) {
                            // Damage goes into a fresh copy, so changes do not add up. The targets
                            // point into body, so the copy is collected again while still whole;
                            // index t then names the same list.
                            std::vector<Node> damaged = body;
                            std::vector<Node*> at;
                            for (Node& n : damaged)
                                CollectTargets(n, at);
                            Node& list = *at[t];
                            // XOR with a change that is not zero is sure to alter the byte. For
                            // the size it is shifted to byte k: 100 with 0x20 in byte 1 gives 100
                            // ^ 0x2000 = 8292, and 0x80 in byte 3 flips the sign.
                            if (field == Field::kId)
                                list.id[size_t(k)] = char(uint8_t(list.id[size_t(k)]) ^ change);
                            else if (field == Field::kType)
                                list.listType[size_t(k)] =
                                    char(uint8_t(list.listType[size_t(k)]) ^ change);
                            else
                                list.Size(int32_t(uint32_t(size) ^ (uint32_t(change) << (8 * k))));
                            // The damage is done before Drawing packs the body, so in a compressed
                            // drawing it lies inside the compressed list.
                            std::vector<uint8_t> bytes =
                                riff::Build(Drawing(v, damaged, compressed)).bytes;
                            std::map<uint32_t, size_t> got = Counts(bytes, &warnings);
                            ++checked;
                            if (got.empty() || warnings > 0)
                                continue;
                            bool lost = false;
                            // A kind missing from got reads as 0 here. Fewer than in the whole
                            // drawing is a loss, 6 objects of 7 for instance; more is not.
                            for (const auto& [kind, n] : whole)
                                lost = lost || got[kind] < n;
                            if (lost) {
                                ++silent;
                                // ADD_FAILURE does not stop the loops, so one run reports the
                                // silent losses together.
                                ADD_FAILURE()
                                    << "version " << v << (compressed ? " compressed" : " plain")
                                    << ": list " << t << " (\"" << targets[t]->listType << "\"), "
                                    << (field == Field::kId     ? "id"
                                        : field == Field::kSize ? "size"
                                                                : "type")
                                    << " byte " << k << " ^ " << int(change)
                                    << ": pages/layers/objects/groups " << got[kPage] << "/"
                                    << got[kLayer] << "/" << got[kObject] << "/" << got[kGroupStart]
                                    << " of " << whole[kPage] << "/" << whole[kLayer] << "/"
                                    << whole[kObject] << "/" << whole[kGroupStart]
                                    << ", no warning";
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(silent, 0) << "of " << checked << " damaged drawings";
}
