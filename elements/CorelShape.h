#pragma once
// What every shape made from an object record keeps: the record it owns
// (read again for it or copied), the id it was parsed as, the layer it sits
// on and the transformation flags of the drawing's version. A second base beside the host's class,
// not a class between the host's and ours: that one would have a table of its own naming every host
// getter it does not answer, and the plug-in would import them all.
#include "host/VDTypes.h"

#include <cstdint>
#include <memory>

class DrawingObjectclass;

namespace elements {

class ShapeRecord {
  public:
    ShapeRecord(const ShapeRecord&) = delete;
    ShapeRecord& operator=(const ShapeRecord&) = delete;

    const DrawingObjectclass* GetRecord() const { return record; }
    VDID GetParseId() const { return parseId; }

  protected:
    // Takes the record; a shape whose construction fails deletes it.
    ShapeRecord(std::unique_ptr<DrawingObjectclass> record, VDID parseId, VDID layerId);
    ~ShapeRecord();

    DrawingObjectclass* record;
    VDID parseId;
    VDID layerId;
    // Taken from the version's object row when the shape is made; an
    // outline resource's flag adds to it when asked.
    uint32_t transformationFlags;
};

} // namespace elements
