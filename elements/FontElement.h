#pragma once
// A font of the publication's font list as a host element. It points at the
// parser's font record and does not own it.
#include "host/VDGColorElements.h"
#include "host/VDTypes.h"

class Font;

class CorelFont : public VDGFont {
  public:
    CorelFont(const Font* record, VDID parseId);
    ~CorelFont() override;

    Value* GetName() override;
    Value* GetStyleName() override;
    Value* GetPanose() override;

    VDID GetParseId() const { return parseId; }

  private:
    const Font* record;
    VDID parseId;
};
