/*
 * Makes the damaged drawings that the fuzzer and the import tests start from. DamagedSeeds looks
 * up the plain and the compressed "everything" drawing of versions 5 to 10 by name and hands them
 * to helpers that copy the bytes, change or cut them and append the result under a new name; the
 * headers keep the lengths they had. The drawings with a huge point count are built from records
 * instead. A drawing, compressed list or page that is not found throws, so a change to the seeds
 * cannot quietly shrink the set.
 */
#include "DamagedSeeds.h"

#include "fuzz/CmprLayout.h"
#include "support/DocumentBuilder.h"

#include <cstring>
#include <stdexcept>

namespace seeds {

namespace {

using riff::Bytes;
using riff::Node;

const Seed& Named(const std::vector<Seed>& all, const std::string& name) {
    for (const Seed& s : all)
        if (s.name == name)
            return s;
    throw std::logic_error("no seed " + name);
}

// Drops the last four characters of the name, so "v5-everything-cmpr.cdr" with "cut0" becomes
// "v5-everything-cmpr-cut0.cdr". The delivered classes are not carried over, since damage may cost
// the import some of them.
Seed Twin(const Seed& from, const std::string& suffix, std::vector<uint8_t> bytes) {
    Seed seed;
    seed.name = from.name.substr(0, from.name.size() - 4) + "-" + suffix + ".cdr";
    seed.version = from.version;
    seed.compressed = from.compressed;
    seed.bytes = std::move(bytes);
    return seed;
}

std::vector<uint8_t> Flipped(std::vector<uint8_t> bytes, size_t at) {
    bytes.at(at) ^= 0x5A;
    return bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

void AddCompressedTwins(const Seed& from, std::vector<Seed>& out) {
    const std::vector<uint8_t>& b = from.bytes;
    std::optional<cmprlayout::Layout> l = cmprlayout::Find(b.data(), b.size());
    if (!l)
        throw std::logic_error(from.name + " has no compressed list");
    // The deflate data lies between the zlib header and the checksum.
    const size_t data0 = l->block0 + cmprlayout::Layout::kStreamStart + 2;
    // Two header and four checksum bytes come off. With 800 bytes left, flip0 hits byte 400 and
    // flip0-late byte 700.
    const size_t length0 = l->size0 - cmprlayout::Layout::kStreamStart - 6;
    const size_t data1 = l->block1 + cmprlayout::Layout::kStreamStart + 2;
    const size_t length1 = l->size1 - cmprlayout::Layout::kStreamStart - 6;
    out.push_back(Twin(from, "flip0", Flipped(b, data0 + length0 / 2)));
    out.push_back(Twin(from, "flip0-late", Flipped(b, data0 + length0 * 7 / 8)));
    out.push_back(Twin(from, "flip1", Flipped(b, data1 + length1 / 2)));
    out.push_back(Twin(from, "adler0", Flipped(b, l->block1 - 1)));
    out.push_back(Twin(from, "adler1", Flipped(b, l->block1 + l->size1 - 1)));
    out.push_back(Twin(from, "cut0", Cut(b, data0 + length0 / 2)));
    out.push_back(Twin(from, "cut0-late", Cut(b, data0 + length0 * 7 / 8)));
    out.push_back(Twin(from, "cut1", Cut(b, data1 + length1 / 2)));
}

// Cut halfway into the last top-level "page" list.
void AddCutPage(const Seed& from, std::vector<Seed>& out) {
    const std::vector<uint8_t>& b = from.bytes;
    // Starts after the 12 bytes of RIFF, size and form type, so no list is ever at 0 and 0 can
    // stand for none found.
    size_t at = 12, last = 0, lastEnd = 0;
    while (at + 12 <= b.size()) {
        const size_t length = cmprlayout::Le32(&b[at + 4]);
        if (std::memcmp(&b[at], "LIST", 4) == 0 && std::memcmp(&b[at + 8], "page", 4) == 0) {
            last = at;
            lastEnd = at + 8 + length;
        }
        // A chunk of odd length has a pad byte after it: length 5 moves on by 14.
        at += 8 + length + (length & 1);
    }
    if (last == 0)
        throw std::logic_error(from.name + " has no page");
    // A page at 1000 with length 392 ends at 1400, so the file is cut to 1200 bytes.
    out.push_back(Twin(from, "cut-last-page", Cut(b, last + (lastEnd - last) / 2)));
}

// A curve whose point count claims far more points than its record holds,
// between two whole rectangles.
Seed HugeCount(int v, bool compressed) {
    const int32_t u = v >= 6 ? 10000 : 100;
    Bytes curve;
    // The record claims 2,147,483,632 points but holds three.
    curve.u32(0x7FFFFFF0u);
    for (int i = 0; i < 3; ++i)
        v >= 6 ? curve.s32(i * u).s32(u) : curve.s16(int16_t(i * u)).s16(int16_t(u));
    curve.u8(0).u8(1).u8(1).fill(8);
    const auto object = [v](int32_t id, uint32_t type, Bytes data) {
        return riff::List("obj ", {objrec::Spnd(v, id), objrec::Flgs(0),
                                   objrec::Lgob({objrec::Loda(v, type, {{30, data}})})});
    };
    docbuild::DocumentSpec d;
    d.version = v;
    d.masterLayers = std::vector<Node>{docbuild::Layer(v, {})};
    d.pages = {
        {docbuild::Layer(v, {object(1, 1, objrec::Rectangle(v, u, u, 0)), object(2, 3, curve),
                             object(3, 1, objrec::Rectangle(v, u, u, 0))})}};
    d.compressed = compressed;
    Seed seed;
    seed.name = "v" + std::to_string(v) + "-huge-count" + (compressed ? "-cmpr" : "") + ".cdr";
    seed.version = v;
    seed.compressed = compressed;
    seed.bytes = riff::Build(docbuild::Document(d)).bytes;
    seed.delivers = {"CorelRectangle"};
    return seed;
}

} // namespace

std::vector<Seed> DamagedSeeds() {
    const std::vector<Seed> all = AllSeeds();
    std::vector<Seed> out;
    for (int v = 5; v <= 10; ++v) {
        const std::string stem = "v" + std::to_string(v) + "-everything";
        AddCompressedTwins(Named(all, stem + "-cmpr.cdr"), out);
        AddCutPage(Named(all, stem + ".cdr"), out);
        out.push_back(HugeCount(v, false));
    }
    // Ten drawings a version and this one make the 61 that DamagedSeedsTest expects.
    out.push_back(HugeCount(7, true));
    return out;
}

} // namespace seeds
