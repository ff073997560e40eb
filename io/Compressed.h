#pragma once
// Expansion of documents whose contents are stored in compressed "cmpr"
// lists: the document is rewritten once, at Init, into a temporary file that
// the rest of the import reads as an ordinary file.
#include "host/VDException.h"
#include "io/CmprList.h"

#include <cstdint>
#include <string>

class VDStream;
class VDSysFileRef;

// Walks the top-level chunks of `source`; when the document holds a
// compressed list, writes the expanded document to a new temporary file
// (named from "CorelFile"), stores it in tempFile, sets tempFileUsed and
// returns a read stream over it (owned by the caller). Returns null when
// the document is not compressed or its layout cannot be walked; a partly
// written file is then closed and deleted again and tempFileUsed is cleared.
//
// A list that is damaged gives what expanded whole before the damage, and
// each such list is reported to the host as a warning that names it. When
// damage leaves nothing of any list, or the expanded document would pass
// ExpansionLimit(), nothing is returned: ExpansionError is thrown instead,
// after the temporary file is gone.
VDStream* ExpandCompressedDocument(VDSysFileRef& tempFile, int16_t& tempFileUsed, VDStream* source);

// Whether the last call of ExpandCompressedDocument kept less than its lists
// hold (and said so): what the drawing's parts take from other parts may
// then be missing without a part of its own being damaged.
bool ExpandedWithDamage();

// A compressed document that cannot be expanded. Thrown by pointer, like
// every exception of the plug-in; whoever catches it deletes it.
class ExpansionError : public VDPluginException {
  public:
    explicit ExpansionError(std::string text);
    ~ExpansionError() override;
    const char* Describe() const override;

  private:
    std::string text;
};
