#pragma once
// Runs Init and the parse of a drawing the way the reader does, and gives the
// per-file objects back afterwards as the end of the element walk would.
#include "host/VDStream.h"
#include "parse/C5Parser.h"
#include "plugin/DrawFileImporter.h"
#include "store/CorelSupport.h"

#include <memory>

class RStreamBuffer;
#include <vector>

namespace parsetest {

class Import {
  public:
    // Init on the bytes of a drawing, with the reader's own preference list
    // set to `pageSelection`.
    explicit Import(const std::vector<uint8_t>& bytes, int32_t pageSelection = -1);
    ~Import();
    Import(const Import&) = delete;
    Import& operator=(const Import&) = delete;

    // ParseDocument and, when it succeeds, ParsePages.
    int16_t Parse();

    DrawFileImporter reader;
    std::unique_ptr<VDStream> stream;
    // The stream buffer this import's Init made (a later Init of another
    // reader replaces it in the store).
    RStreamBuffer* buffer = nullptr;
    CorelSupport* store() const { return reader.store; }
    C5Parser* parser() const { return reader.parser; }
};

// One document-table entry.
struct Entry {
    uint32_t id;
    uint32_t kind;
    VDID elementId;
    uint32_t position;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> DocumentEntries(CorelSupport* store);
// The kinds of the document table, in table order.
std::vector<uint32_t> DocumentKinds(CorelSupport* store);

} // namespace parsetest
