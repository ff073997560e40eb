#include "ResourceRecords.h"

#include <cstring>

namespace resrec {

namespace {

// A zero-filled record written field by field at its offsets.
class Block {
  public:
    explicit Block(size_t size) : bytes_(size, 0) {}
    Block& u8(size_t at, uint8_t v) {
        Grow(at + 1);
        bytes_[at] = v;
        return *this;
    }
    Block& u16(size_t at, uint16_t v) {
        u8(at, static_cast<uint8_t>(v));
        return u8(at + 1, static_cast<uint8_t>(v >> 8));
    }
    Block& u32(size_t at, uint32_t v) {
        u16(at, static_cast<uint16_t>(v));
        return u16(at + 2, static_cast<uint16_t>(v >> 16));
    }
    Block& f64(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(at, static_cast<uint32_t>(bits));
        return u32(at + 4, static_cast<uint32_t>(bits >> 32));
    }
    Block& f32(size_t at, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(at, bits);
    }
    Block& put(size_t at, const Bytes& b) {
        Grow(at + b.size());
        if (b.size())
            std::memcpy(bytes_.data() + at, b.data(), b.size());
        return *this;
    }
    Bytes done() const { return Bytes(bytes_); }
    size_t size() const { return bytes_.size(); }

  private:
    void Grow(size_t n) {
        if (bytes_.size() < n)
            bytes_.resize(n, 0);
    }
    std::vector<uint8_t> bytes_;
};

bool V5(int version) {
    return version == 5;
}

uint16_t U16(int32_t v) {
    return static_cast<uint16_t>(v);
}
uint32_t U32(int32_t v) {
    return static_cast<uint32_t>(v);
}

} // namespace

Bytes ColorStructure(const ColorSpec& c) {
    Block b(12);
    b.u32(0, c.model).u32(4, c.reserved);
    for (int i = 0; i < 4; ++i)
        b.u8(8 + i, c.components[i]);
    return b.done();
}

Bytes PSBlock(int version, const PSSpec& ps) {
    if (V5(version)) {
        Block b(10);
        b.u16(0, U16(ps.id)).u16(2, U16(ps.overprint)).u16(4, U16(ps.angle));
        b.u16(6, ps.value1).u16(8, ps.value2);
        return b.done();
    }
    Block b(16);
    b.u32(0, U32(ps.id)).u32(4, U32(ps.overprint)).u32(8, U32(ps.angle));
    b.u16(12, ps.value1).u16(14, ps.value2);
    return b.done();
}

Bytes FillRecord(int version, const FillSpec& f) {
    bool v5 = V5(version);
    Block b(8);
    b.u32(0, f.fillId);
    if (v5)
        b.u32(4, f.fillType);
    else
        b.u16(4, static_cast<uint16_t>(f.fillType)).u16(6, f.typeHigh);
    // What the reader decides by: the whole word in version 5, the low half later.
    uint32_t type = v5 ? f.fillType : static_cast<uint16_t>(f.fillType);
    if (type == 1 && !f.payload) {
        b.put(8, ColorStructure(f.color)).put(20, PSBlock(version, f.ps));
    } else if (type == 2 && !f.payload) {
        int16_t count = f.stopCount ? *f.stopCount : static_cast<int16_t>(f.stops.size());
        size_t stopsAt, stopSize;
        if (v5) {
            b.u32(8, f.gradientType).u8(12, f.overprint);
            b.u16(20, U16(f.edgePad)).u16(22, U16(f.angle)).u16(24, U16(f.centerX));
            b.u16(26, U16(f.centerY)).u16(28, U16(f.steps)).u16(30, f.auxValue);
            b.u16(32, U16(count));
            stopsAt = 34;
            stopSize = 14;
        } else {
            b.u32(8, f.gradientType).u8(16, f.overprint);
            b.u32(28, U32(f.edgePad)).u32(32, U32(f.angle)).u32(36, U32(f.centerX));
            b.u32(40, U32(f.centerY)).u16(44, U16(f.steps)).u16(46, f.auxValue);
            b.u16(52, U16(count));
            stopsAt = 56;
            stopSize = 16;
        }
        b.u8(stopsAt - 1, 0); // the fixed part, even without stops
        for (size_t i = 0; i < f.stops.size(); ++i) {
            size_t at = stopsAt + i * stopSize;
            b.put(at, ColorStructure(f.stops[i].color));
            if (v5)
                b.u16(at + 12, U16(f.stops[i].position));
            else
                b.u32(at + 12, U32(f.stops[i].position));
        }
    } else if (f.payload) {
        b.put(8, *f.payload);
    } else if (type == 7) {
        b.put(8, Bytes().fill(v5 ? 66 : 60));
    }
    return b.done();
}

Bytes TilePatternPayload(int32_t width, int32_t height, uint32_t bitmapId, const Bytes& tail) {
    Bytes b;
    b.u32(0x0429594C).s32(width).s32(height).fill(12).u32(500000).u32(500000).fill(8);
    return b.u32(bitmapId).append(tail);
}

Bytes TwoColorPatternPayload(uint32_t patternId, int32_t width, int32_t height,
                             const ColorSpec& fore, const ColorSpec& back, int32_t x, int32_t y) {
    Bytes b;
    b.u32(patternId).s32(width).s32(height).s32(x).s32(y);
    return b.append(ColorStructure(fore)).append(ColorStructure(back)).fill(16);
}

Bytes PatternBitmap(uint32_t patternId, int32_t width, int32_t height, const Bytes& rows) {
    Bytes b;
    b.u32(patternId).u32(40).s32(width).s32(height).u16(1).u16(1).u32(0);
    b.u32(static_cast<uint32_t>(rows.size())).fill(16);
    b.u32(0).u8(0xFF).u8(0xFF).u8(0xFF).u8(0);
    return b.append(rows);
}

Bytes OutlineRecord(int version, const OutlineSpec& o) {
    auto dashes = [&o](Block& b, size_t at) {
        b.u16(at, U16(o.dashCount));
        for (int i = 0; i < 5; ++i)
            b.u16(at + 2 + 4 * i, o.dashes[i].first).u16(at + 4 + 4 * i, o.dashes[i].second);
    };
    if (V5(version)) {
        Block b(68);
        b.u32(0, o.outlineId).u16(4, o.flags).u16(6, U16(o.capStyle)).u16(8, U16(o.joinStyle));
        b.u16(10, U16(o.width)).u16(12, U16(o.stretch)).u16(14, U16(o.angle));
        b.put(16, ColorStructure(o.color)).put(28, PSBlock(version, o.ps));
        dashes(b, 38);
        b.u32(60, o.startArrowId).u32(64, o.endArrowId);
        return b.done();
    }
    Block b(140);
    b.u32(0, o.outlineId).u16(4, o.flags).u16(6, U16(o.capStyle)).u16(8, U16(o.joinStyle));
    b.u32(12, U32(o.width)).u32(16, U32(o.stretch)).u32(20, U32(o.angle));
    b.put(76, ColorStructure(o.color)).put(88, PSBlock(version, o.ps));
    dashes(b, 104);
    b.u32(128, o.startArrowId).u32(132, o.endArrowId);
    return b.done();
}

Bytes ArrowRecord(int version, const ArrowSpec& a) {
    bool v5 = V5(version);
    size_t header = v5 ? 12 : 14;
    int16_t count = a.pointCount ? *a.pointCount : static_cast<int16_t>(a.points.size());
    size_t n = a.nodeTypes.size();
    size_t pointsAt = header + n + a.gap;
    // The stored point offset counts from 6 (version 5) or 8 bytes in.
    int16_t pointOffset = static_cast<int16_t>(pointsAt - (v5 ? 6 : 8));
    Block b(header);
    b.u32(0, a.arrowId);
    if (v5)
        b.u16(4, U16(a.shift)).u16(6, U16(count)).u16(8, U16(pointOffset));
    else
        b.u32(4, U32(a.shift)).u16(8, U16(count)).u16(10, U16(pointOffset));
    for (size_t i = 0; i < n; ++i)
        b.u8(header + i, a.nodeTypes[i]);
    b.u8(pointsAt - 1 < header ? header - 1 : pointsAt - 1, 0);
    size_t at = pointsAt;
    for (const auto& [x, y] : a.points) {
        if (v5) {
            b.u16(at, U16(x)).u16(at + 2, U16(y));
            at += 4;
        } else {
            b.u32(at, U32(x)).u32(at + 4, U32(y));
            at += 8;
        }
    }
    b.put(at, a.trailing);
    return b.done();
}

Bytes FontRecord(int version, uint32_t fontId, const Bytes& nameArea, uint8_t headerFill) {
    Block b(18);
    for (size_t i = 0; i < 18; ++i)
        b.u8(i, headerFill);
    if (V5(version))
        b.u16(0, static_cast<uint16_t>(fontId));
    else
        b.u32(0, fontId);
    b.put(18, nameArea);
    return b.done();
}

Bytes StyleRecord(int version, const StyleRecordSpec& s) {
    bool v5 = V5(version);
    size_t n = s.arguments.size();
    size_t header = v5 ? 20 : 38;
    size_t word = v5 ? 2 : 4;
    // Version 6: the offset table starts at T + 2; the header ends at 38.
    size_t tableAt = header;
    size_t argsAt = tableAt + word * (n + 1) + word * n;
    std::vector<size_t> offsets;
    size_t at = argsAt;
    for (const StyleArgument& a : s.arguments) {
        offsets.push_back(at);
        at += a.block.size();
    }
    offsets.push_back(at);
    size_t length = at; // the record length L: the end of the last argument

    Block b(header);
    if (v5) {
        b.u16(0, U16(s.styleId)).u16(2, static_cast<uint16_t>(length));
        b.u16(4, static_cast<uint16_t>(n)).u16(10, U16(s.parentId)).u8(12, s.kindByte);
    } else {
        b.u16(0, U16(s.styleId)).u32(2, static_cast<uint32_t>(length));
        b.u32(6, static_cast<uint32_t>(n)).u32(10, static_cast<uint32_t>(tableAt - 2));
        b.u32(18, U32(s.parentId)).u8(22, s.kindByte);
    }
    size_t p = tableAt;
    for (size_t off : offsets) {
        if (v5)
            b.u16(p, static_cast<uint16_t>(off));
        else
            b.u32(p, static_cast<uint32_t>(off));
        p += word;
    }
    // Types last argument first.
    for (size_t k = 0; k < n; ++k) {
        int32_t type = s.arguments[n - 1 - k].type;
        if (v5)
            b.u16(p, U16(type));
        else
            b.u32(p, U32(type));
        p += word;
    }
    for (size_t k = 0; k < n; ++k)
        b.put(offsets[k], s.arguments[k].block);
    return b.done();
}

Bytes StyleNameBlock(const std::string& name) {
    return Bytes().cstr(name);
}

Bytes StyleIdBlock(uint32_t id) {
    return Bytes().u32(id);
}

Bytes StyleAlignmentBlock(int version, int32_t code) {
    return V5(version) ? Bytes().u16(U16(code)) : Bytes().u32(U32(code));
}

Bytes StyleFontBlock(int version, int32_t fontId, int32_t size, uint16_t styleWord,
                     uint16_t decoration) {
    if (V5(version)) {
        Block b(10);
        b.u16(0, U16(fontId)).u16(2, U16(size)).u16(4, styleWord);
        b.u16(6, static_cast<uint16_t>(decoration << 2));
        return b.done();
    }
    Block b(32);
    b.u32(4, U32(fontId)).u32(16, U32(size)).u16(20, styleWord).u16(22, decoration);
    return b.done();
}

Bytes StyleBulletBlock(int version, const BulletSpec& s) {
    if (V5(version)) {
        Block b(28);
        b.u16(0, s.on).u16(2, U16(s.fontId)).u16(4, U16(s.size)).u16(6, s.styleWord);
        b.u16(8, static_cast<uint16_t>(s.decoration << 2)).u16(14, U16(s.shift));
        return b.done();
    }
    Block b(64);
    b.u16(0, s.on).u32(12, U32(s.fontId)).u32(24, U32(s.size)).u16(28, s.styleWord);
    b.u16(30, s.decoration).u32(40, U32(s.shift));
    return b.done();
}

Bytes StyleSpacingBlock(int version, const SpacingSpec& s) {
    if (V5(version)) {
        Block b(12);
        b.u16(0, U16(s.letter)).u16(2, U16(s.word)).u16(4, U16(s.line)).u16(6, U16(s.before));
        b.u16(8, U16(s.after)).u16(10, U16(s.unit));
        return b.done();
    }
    Block b(40);
    b.u32(0, U32(s.letter)).u32(8, U32(s.word)).u32(12, U32(s.line)).u32(16, U32(s.before));
    b.u32(20, U32(s.after)).u32(24, U32(s.maxLetter)).u32(28, U32(s.minWord));
    b.u32(32, U32(s.maxWord)).u32(36, U32(s.unit));
    return b.done();
}

Bytes StyleTabsBlock(int version, const std::vector<TabSpec>& tabs, std::optional<int32_t> count) {
    int32_t c = count ? *count : static_cast<int32_t>(tabs.size());
    if (V5(version)) {
        Block b(258);
        b.u16(0, U16(c));
        for (size_t i = 0; i < tabs.size(); ++i)
            b.u16(2 + 4 * i, U16(tabs[i].kind)).u16(4 + 4 * i, U16(tabs[i].position));
        return b.done();
    }
    Block b(776);
    b.u16(0, U16(c)).u16(2, 0x1234).u32(4, 0x55667788);
    for (size_t i = 0; i < tabs.size(); ++i) {
        b.u32(8 + 12 * i, tabs[i].leader).u32(12 + 12 * i, U32(tabs[i].kind));
        b.u32(16 + 12 * i, U32(tabs[i].position));
    }
    return b.done();
}

Bytes StyleIndentationBlock(int version, int32_t common, int32_t right, int32_t firstLine,
                            int32_t left) {
    if (V5(version)) {
        Block b(8);
        b.u16(0, U16(common)).u16(2, U16(right)).u16(4, U16(firstLine)).u16(6, U16(left));
        return b.done();
    }
    Block b(16);
    b.u32(4, U32(right)).u32(8, U32(firstLine)).u32(12, U32(left));
    return b.done();
}

Bytes StyleHyphenationBlock(int version, uint16_t on, int32_t zone, uint16_t flag,
                            std::array<uint32_t, 3> settings) {
    if (V5(version)) {
        Block b(4);
        b.u16(0, on).u16(2, U16(zone));
        return b.done();
    }
    Block b(24);
    b.u16(0, on).u16(4, flag).u32(8, settings[0]).u32(12, settings[1]).u32(16, settings[2]);
    b.u32(20, U32(zone));
    return b.done();
}

Bytes StyleSheetContent(int version, const StyleSheetSpec& s) {
    Bytes out;
    auto array = [&out](const std::vector<Bytes>& entries) {
        out.u32(static_cast<uint32_t>(entries.size()));
        for (const Bytes& e : entries)
            out.append(e);
    };
    out.s32(s.styleCount ? *s.styleCount : static_cast<int32_t>(s.styles.size()));
    array(s.fills);
    array(s.outlines);
    array(s.fonts);
    array(s.alignments);
    array(s.spacings);
    array(s.skipped);
    array(s.tabs);
    array(s.bullets);
    array(s.indentations);
    array(s.hyphenations);
    array(s.dropCaps);
    if (version >= 9)
        array(s.skippedV9);
    for (const SheetStyle& style : s.styles) {
        out.u32(style.kind).u32(style.styleId).u32(style.parentId).u32(0).u32(0);
        out.u32(static_cast<uint32_t>(style.name.size())).str(style.name);
        size_t words = 0;
        if (style.kind == 1)
            words = 2;
        else if (style.kind == 2)
            words = version >= 9 ? 7 : 6;
        else if (style.kind == 3)
            words = version >= 9 ? 12 : 11;
        for (size_t i = 0; i < words; ++i)
            out.u32(i < style.resourceIds.size() ? style.resourceIds[i] : 0);
    }
    return out;
}

Bytes SheetIdEntry(uint32_t resourceId, uint32_t value, uint32_t aux) {
    return Bytes().u32(resourceId).u32(aux).u32(value);
}

Bytes SheetFontEntry(int version, uint32_t resourceId, uint32_t fontId, int32_t size,
                     uint16_t styleWord, uint16_t decoration) {
    bool v10 = version == 10;
    Block b(v10 ? 60 : 44);
    b.u32(0, resourceId);
    b.u32(v10 ? 24 : 16, fontId).u32(v10 ? 40 : 28, U32(size));
    b.u16(v10 ? 48 : 32, styleWord).u16(v10 ? 50 : 34, decoration);
    return b.done();
}

Bytes SheetSpacingEntry(uint32_t resourceId, const SpacingSpec& s) {
    Block b(52);
    b.u32(0, resourceId).u32(12, U32(s.letter)).u32(20, U32(s.word)).u32(24, U32(s.line));
    b.u32(28, U32(s.before)).u32(32, U32(s.after)).u32(36, U32(s.maxLetter));
    b.u32(40, U32(s.minWord)).u32(44, U32(s.maxWord)).u32(48, U32(s.unit));
    return b.done();
}

Bytes SheetTabEntry(uint32_t resourceId, const std::vector<TabSpec>& tabs) {
    Block b(784);
    b.u32(0, resourceId).u16(8, static_cast<uint16_t>(tabs.size())).u16(10, 7).u32(12, 9);
    for (size_t i = 0; i < tabs.size(); ++i) {
        b.u32(16 + 12 * i, tabs[i].leader).u32(20 + 12 * i, U32(tabs[i].kind));
        b.u32(24 + 12 * i, U32(tabs[i].position));
    }
    return b.done();
}

Bytes SheetBulletEntry(int version, uint32_t resourceId, const BulletSpec& s) {
    // Written in the in-memory layout, then version 10's 8 extra bytes are
    // put in at offset 36.
    Block b(72);
    b.u32(0, resourceId).u16(8, s.on).u32(20, U32(s.fontId)).u32(32, U32(s.size));
    b.u16(36, s.styleWord).u16(38, s.decoration).u32(48, U32(s.shift));
    b.u32(60, s.word60).u32(64, s.word64);
    if (s.word60 && s.word64)
        b.u32(72, s.fillId).u32(76, s.outlineId);
    Bytes mem = b.done();
    if (version != 10)
        return mem;
    Bytes out;
    out.append(std::vector<uint8_t>(mem.vec().begin(), mem.vec().begin() + 36));
    out.fill(8, 0xEE);
    out.append(std::vector<uint8_t>(mem.vec().begin() + 36, mem.vec().end()));
    return out;
}

Bytes SheetIndentationEntry(uint32_t resourceId, int32_t right, int32_t firstLine, int32_t left) {
    Block b(28);
    b.u32(0, resourceId).u32(16, U32(right)).u32(20, U32(firstLine)).u32(24, U32(left));
    return b.done();
}

Bytes SheetHyphenationEntry(uint32_t resourceId, uint16_t on, int32_t zone, uint16_t flag,
                            std::array<uint32_t, 3> settings) {
    Block b(32);
    b.u32(0, resourceId).u16(8, on).u16(12, flag).u32(16, settings[0]).u32(20, settings[1]);
    b.u32(24, settings[2]).u32(28, U32(zone));
    return b.done();
}

Bytes SheetDropCapEntry(uint32_t resourceId, uint16_t on, uint16_t hanging, uint32_t lines,
                        uint32_t distance) {
    Block b(28);
    b.u32(0, resourceId).u16(8, on).u16(12, hanging).u32(16, lines).u32(20, distance);
    return b.done();
}

Bytes PaperRecord(int version, const PaperSpec& p) {
    switch (version) {
    case 5: {
        Block b(40);
        b.u16(0, U16(p.width)).u16(2, U16(p.height)).u8(6, p.paperByte);
        b.put(8, ColorStructure(p.color))
            .u8(20, p.paperByte0)
            .u8(22, static_cast<uint8_t>(p.flags));
        b.u8(24, p.facingPages).u8(26, p.paperByte2).u16(28, U16(p.length1));
        b.u16(30, U16(p.length2)).f32(32, static_cast<float>(p.gridX));
        b.f32(36, static_cast<float>(p.gridY));
        return b.done();
    }
    case 6: {
        Block b(92);
        b.u32(28, U32(p.width)).u32(32, U32(p.height)).u8(38, p.paperByte);
        b.put(40, ColorStructure(p.color)).u8(52, static_cast<uint8_t>(p.flags));
        b.u8(56, p.facingPages).u8(60, p.paperByte2).u32(64, U32(p.length1));
        b.u32(68, U32(p.length2)).f64(76, p.gridX).f64(84, p.gridY);
        return b.done();
    }
    case 7: {
        Block b(528);
        b.u32(0, U32(p.width)).u32(4, U32(p.height)).put(12, ColorStructure(p.color));
        b.u32(24, p.flags).u8(28, p.facingPages).u8(32, p.paperByte2);
        b.u32(36, U32(p.length1)).u32(40, U32(p.length2)).f64(48, p.gridX).f64(56, p.gridY);
        b.u32(524, p.value1);
        return b.done();
    }
    case 8: {
        Block b(536);
        b.u32(0, U32(p.width)).u32(4, U32(p.height)).u32(12, p.flags).u8(16, p.facingPages);
        b.u8(20, p.paperByte2).u32(24, U32(p.length1)).u32(28, U32(p.length2));
        b.f64(32, p.gridX).f64(40, p.gridY).u32(508, p.value1).u32(516, p.fillOpenCurves);
        b.u32(532, p.gridFlag);
        return b.done();
    }
    default: {
        Block b(468);
        b.u32(4, U32(p.width)).u32(8, U32(p.height)).u32(16, p.flags).u8(20, p.facingPages);
        b.u8(24, p.paperByte2).u32(372, U32(p.length1)).u32(376, U32(p.length2));
        b.f64(384, p.gridX).f64(392, p.gridY).u32(424, p.value1).u32(464, p.fillOpenCurves);
        b.u32(440, p.gridFlag);
        return b.done();
    }
    }
}

Bytes GuideEntry(int32_t angle, int32_t x, int32_t y) {
    Block b(40);
    b.u32(12, U32(angle)).u32(16, U32(x)).u32(20, U32(y));
    return b.done();
}

Bytes GuidesRecord(int version, const std::vector<GuideSpec>& guides,
                   std::optional<int32_t> count) {
    int32_t c = count ? *count : static_cast<int32_t>(guides.size());
    Bytes out;
    if (V5(version)) {
        out.u16(0).s16(static_cast<int16_t>(c));
        for (const GuideSpec& g : guides)
            out.s16(static_cast<int16_t>(g.position)).u8(g.direction);
        return out;
    }
    out.u32(0).s32(c);
    for (const GuideSpec& g : guides)
        out.append(GuideEntry(g.angle, g.x, g.y));
    return out;
}

Bytes LinkTableRecord(int version, const std::vector<LinkSpec>& links, std::optional<int32_t> count,
                      int gap) {
    bool v5 = V5(version);
    int32_t c = count ? *count : static_cast<int32_t>(links.size());
    size_t n = links.size();
    size_t entrySize = v5 ? 18 : 32;
    size_t first = v5 ? 6 + 2 * n : 12 + 4 * n + 4;
    first += gap;
    Bytes out;
    if (v5)
        out.u16(0).s16(static_cast<int16_t>(c)).u16(0);
    else
        out.u32(0).s32(c).u32(0);
    for (size_t i = 0; i < n; ++i) {
        uint32_t off = static_cast<uint32_t>(first + i * entrySize);
        if (v5)
            out.u16(static_cast<uint16_t>(off));
        else
            out.u32(off);
    }
    if (!v5)
        out.u32(0);
    out.fill(gap, 0xAB);
    for (const LinkSpec& l : links) {
        out.u32(l.type);
        for (int32_t v : l.values) {
            if (v5)
                out.s16(static_cast<int16_t>(v));
            else
                out.s32(v);
        }
        out.fill(v5 ? 6 : 12, 0);
    }
    return out;
}

Bytes DimensionRecord(int16_t value, const Bytes& data) {
    return Bytes().s16(value).append(data).u8(0);
}

} // namespace resrec
