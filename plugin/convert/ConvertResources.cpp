// The publication's resource lists. Their elements point at the parser's
// records, which live until the walk has passed the guides.
#include "elements/FontElement.h"
#include "elements/PageElements.h"
#include "elements/PaintElements.h"
#include "elements/StrokeElements.h"
#include "host/VDGListElements.h"
#include "host/VDIDGenerator.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "plugin/convert/Adopt.h"
#include "plugin/convert/Convert.h"
#include "records/Color.h"
#include "records/Fill.h"
#include "records/Font.h"
#include "records/Outline.h"
#include "store/ElementIds.h"
#include "store/StoreRef.h"

#include <memory>

namespace {
// The parse id the parser registered the resource (id, type) under. A record
// the parser listed is always registered; should one not be, it still gets
// an id of its own so that nothing else is mistaken for it.
VDID ResourceParseId(CorelSupport* store, uint32_t id, uint32_t type) {
    // kNoId is passed in as the answer for an unknown resource, so getting it back means that
    // nothing was registered under this id and type.
    VDID parseId = ResourceElementId(store, id, type, kNoId);
    return parseId != kNoId ? parseId : VDIDGenerator::GetID();
}

// Shared by the font, arrow and fill lists. Make supplies what differs: Id gives the id the record
// has in the file, Build the element made from it. The type must be the one the parser registered
// these records under, or the lookup misses and the element gets a fresh id that no reference
// knows.
template <typename Record, typename Make>
Element* MakeResourceList(Element* list, const std::list<Record*>& records, uint32_t type,
                          Make make) {
    // Takes over the caller's list at once, so that a throw in the loop frees it together with the
    // elements already adopted.
    std::unique_ptr<Element> owned(list);
    StoreRef store;
    for (const Record* record : records) {
        if (!record)
            continue;
        VDID parseId = ResourceParseId(store.get(), make.Id(*record), type);
        Element* element = Adopt(owned.get(), make.Build(record, parseId));
        // Maps the parse id to the element's own id, which exists once the element is built.
        // References made by parse id are resolved through this.
        store->idMap.AddIdMapping(parseId, element->GetId());
    }
    return owned.release();
}

// The three Make structs hold no state. They tell MakeResourceList where a record keeps its id and
// which element stands for it.
struct MakeFont {
    uint32_t Id(const Font& f) const { return f.fontId; }
    Element* Build(const Font* f, VDID id) const { return new CorelFont(f, id); }
};
struct MakeArrow {
    uint32_t Id(const Arrow& a) const { return a.arrowId; }
    Element* Build(const Arrow* a, VDID id) const { return new CorelArrow(a, id); }
};
struct MakeFill {
    uint32_t Id(const FillBase& f) const { return f.fillId; }
    Element* Build(const FillBase* f, VDID id) const { return new CorelFill(f, id); }
};
} // namespace

// Without a parser the result is an empty list, not null, so the caller has an element either way.
// The other lists here do the same.
Element* MakeFontList(DrawFileImporter* reader) {
    if (!reader->parser)
        return new VDGFontList();
    return MakeResourceList(new VDGFontList(), reader->parser->fontList, kResourceFont, MakeFont{});
}

Element* MakeArrowList(DrawFileImporter* reader) {
    if (!reader->parser)
        return new VDGArrowList();
    return MakeResourceList(new VDGArrowList(), reader->parser->arrowList, kResourceArrow,
                            MakeArrow{});
}

Element* MakeFillList(DrawFileImporter* reader) {
    if (!reader->parser)
        return new VDGFillList();
    return MakeResourceList(new VDGFillList(), reader->parser->fillList, kResourceFill, MakeFill{});
}

Element* MakeColorList(DrawFileImporter* reader) {
    std::unique_ptr<Element> list(new VDGColorList());
    if (!reader->parser)
        return list.release();
    StoreRef store;
    // The parser lists the colours in the order of the colour table.
    int64_t index = 0;
    // Records are matched to the store's colour entries by position, not by an id of their own, so
    // both sequences must keep the same order.
    for (const Color* color : reader->parser->colorList) {
        VDID colorId = 0;
        uint32_t type = 0;
        VDID ownerId = 0;
        // The index moves on before the null check below, so a null record still uses up its
        // place. With records A, null, C the last one reads entry 2; skipping the null first would
        // give C the id of entry 1.
        if (!store->GetColor(index++, &colorId, &type, &ownerId))
            break;
        if (!color)
            continue;
        std::unique_ptr<Element> element(new CorelColor(color, colorId));
        // The colour space element becomes a child of the colour before the colour itself is moved
        // into the list.
        Adopt(element.get(), MakeColorSpaceElement(reader, color));
        // Has to come before the move in the next step, which leaves element empty.
        store->idMap.AddIdMapping(colorId, element->GetId());
        Adopt(list.get(), std::move(element));
    }
    // Reached after an early break as well, so the pattern colours are appended behind whatever
    // table colours were made.
    AddPatternColors(reader, list.get());
    return list.release();
}

Element* MakeGradientList(DrawFileImporter* reader) {
    std::unique_ptr<Element> list(new VDGGradientList());
    if (!reader->parser)
        return list.release();
    StoreRef store;
    int64_t index = 0;
    for (const FillGradient* gradient : reader->parser->gradientList) {
        VDID gradientId = 0;
        VDID fillId = 0;
        // Same pairing by position as for the colours: the index advances for null records too,
        // and the loop ends when the store has no further entry.
        if (!store->GetGradient(index++, &gradientId, &fillId))
            break;
        if (!gradient)
            continue;
        Element* element = Adopt(list.get(), new CorelGradient(gradient, gradientId));
        store->idMap.AddIdMapping(gradientId, element->GetId());
    }
    return list.release();
}

Element* MakeStrokeList(DrawFileImporter* reader) {
    std::unique_ptr<Element> list(new VDGStrokeList());
    if (!reader->parser)
        return list.release();
    StoreRef store;
    for (const Outline* outline : reader->parser->outlineList) {
        if (!outline)
            continue;
        // Serves twice: as the stroke's own id and as the owner key under which its colour is
        // looked up.
        VDID parseId = ResourceParseId(store.get(), outline->outlineId, kResourceOutline);
        // The parser registers one colour per outline, owned by it; without
        // one the stroke refers to no colour (0).
        VDID colorId = 0;
        int64_t colorIndex = store->colorTable.FindColorByOwner(parseId, 0, false);
        if (colorIndex >= 0) {
            uint32_t type = 0;
            VDID ownerId = 0;
            // A failed read may have touched the output, so the id is put back to 0, the value for
            // no colour.
            if (!store->GetColor(colorIndex, &colorId, &type, &ownerId))
                colorId = 0;
        }
        Element* element = Adopt(list.get(), new CorelOutline(outline, parseId, colorId));
        store->idMap.AddIdMapping(parseId, element->GetId());
    }
    return list.release();
}

// Gives an element for whatever comes in: a null colour and a model without a colour space both
// yield a dummy, so MakeColorList can adopt the result without a check.
Element* MakeColorSpaceElement(DrawFileImporter*, const Color* color) {
    if (!color)
        return new CorelDummyElement();
    // There is no default label, so a compiler that checks switches over enums can point out a
    // colour space added later but not handled here.
    switch (ColorSpaceOf(color->colorModel)) {
    case ColorSpace::kCmyk:
        return new CorelCMYK(color);
    case ColorSpace::kRgb:
        return new CorelRGB(color);
    case ColorSpace::kHls:
        return new CorelHLS(color);
    case ColorSpace::kYiq:
        return new CorelYIQ(color);
    case ColorSpace::kLab:
        return new CorelLAB(color);
    case ColorSpace::kPantoneSpot:
        return new CorelPantoneSpot(color);
    case ColorSpace::kPantoneHexachrome:
        return new CorelPantoneHexaChrome(color);
    case ColorSpace::kNone:
        break;
    }
    return new CorelDummyElement();
}
