#pragma once
// The document-order table of master page, pages, layers, objects and group
// markers (and, as the pattern table, of the groups of pattern and clip lists).
//
// Entries are not kept in the order they are added: a layer goes directly
// after its page and an object directly after the most recent layer (see Add),
// so the delivery walk can read the table front to back. Every find answers
// what a front-to-back scan would answer (the first match in the current
// order); indexes behind the finds keep large drawings linear.
#include "host/VDTypes.h"

#include <cstdint>
#include <memory>

class CObjectTable {
  public:
    CObjectTable();
    virtual ~CObjectTable();
    CObjectTable(const CObjectTable&) = delete;
    CObjectTable& operator=(const CObjectTable&) = delete;

    // Kinds 0 and 1 (master page, page) are appended and move both insertion
    // positions: the page position to the new entry, the object position just
    // after it. A layer (kind 2) is inserted at the page position + 1, any
    // other kind at the object position + 1; at or beyond the end it is
    // appended instead.
    void Add(uint32_t id, uint32_t kind, VDID elementId, uint32_t position);

    // Entry `index` in table order; the element id is as stored (not
    // translated). False, and the outputs untouched, when there is no such
    // entry. Any output may be null.
    bool Get(int64_t index, uint32_t* id, uint32_t* kind, VDID* elementId,
             uint32_t* position) const;

    // Element id of the first entry with this file id whose kind is 2 when
    // kindRule is 2, and is not 2 for any other rule; −1 when none.
    int64_t FindElementId(uint32_t id, uint32_t kindRule) const;
    // Position of the first entry with exactly this key; 0 when none.
    uint32_t FindPosition(uint32_t id, uint32_t kind) const;
    // Index of the first entry with this element id; −1 when none.
    int64_t FindByElementId(VDID elementId) const;
    // Index of the first entry with exactly this key; −1 when none.
    int64_t FindKey(uint32_t id, uint32_t kind) const;
    // The first entry of kind 3 at this stream position becomes kind 10.
    // Returns its index, −1 when there is none.
    int64_t ConsumeObjectAt(uint32_t position);
    // Entry `index` takes `kind` (a pattern group whose content has been
    // delivered goes from 8 to 9). False when there is no such entry.
    bool SetKind(int64_t index, uint32_t kind);

    int64_t Count() const;
    // Empties the table; the insertion positions stay as they are.
    void Clear();

    int64_t PageInsertPosition() const;
    int64_t ObjectInsertPosition() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
