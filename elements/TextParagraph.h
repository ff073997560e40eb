#pragma once
// Paragraph runs and the paragraph, hyphenation and justification attributes
// a run takes from its paragraph style. These elements point into the
// resolved styles of the parser, which live until the end of the walk.
#include "host/VDGTextElements.h"

#include <cstdint>

class CRStyle;
class AlignmentAttribs;
class DropCapAttribs;
class HyphenationAttribs;
class IndentationAttribs;
class SpacingAttribs;

// The plug-in's base of elements that answer from a style.
class CorelStyle {
  public:
    explicit CorelStyle(CRStyle* style) : style(style) {}
    virtual ~CorelStyle();
    CRStyle* style; // not owned
};

class CorelParagraphRun : public VDGParagraphRun, public CorelStyle {
  public:
    // With a style that has both spacing and alignment, the spacing learns
    // the alignment, which the justification getters depend on.
    CorelParagraphRun(CRStyle* style, uint32_t start, uint32_t end);
    ~CorelParagraphRun() override;

    Value* GetEndIndex() override;
    Value* GetParagraphStyleID() override;
    Value* GetStartIndex() override;

    uint32_t start;
    uint32_t end;
};

// The four parts of the paragraph attributes; each answers its own getters.
class CorelIndentation : public virtual VDGParagraphAttributes {
  public:
    explicit CorelIndentation(IndentationAttribs* indentation) : indentation(indentation) {}
    ~CorelIndentation() override;
    Value* GetFirstIndent() override;
    Value* GetLeftIndent() override;
    Value* GetRightIndent() override;
    IndentationAttribs* indentation; // not owned
};

class CorelDropCap : public virtual VDGParagraphAttributes {
  public:
    explicit CorelDropCap(DropCapAttribs* dropCap) : dropCap(dropCap) {}
    ~CorelDropCap() override;
    Value* GetDropCapDistanceFromText() override;
    Value* GetDropCapDropOrHangingIndent() override;
    Value* GetDropCapNumberOfCharacters() override;
    Value* GetDropCapNumberOfLines() override;
    DropCapAttribs* dropCap; // not owned
};

class CorelAlignment : public virtual VDGParagraphAttributes {
  public:
    explicit CorelAlignment(AlignmentAttribs* alignment) : alignment(alignment) {}
    ~CorelAlignment() override;
    Value* GetAlignment() override;
    AlignmentAttribs* alignment; // not owned
};

class CorelParaSpacing : public virtual VDGParagraphAttributes {
  public:
    explicit CorelParaSpacing(SpacingAttribs* spacing, double styleFontSize = -1.0)
        : paraSpacing(spacing), styleFontSize(styleFontSize) {}
    ~CorelParaSpacing() override;
    Value* GetLeading() override;
    Value* GetSpaceAfter() override;
    Value* GetSpaceBefore() override;
    SpacingAttribs* paraSpacing; // not owned
    double styleFontSize;        // points; -1 when the style has no font
};

class CorelParagraphAttribs : public CorelIndentation,
                              public CorelDropCap,
                              public CorelAlignment,
                              public CorelParaSpacing {
  public:
    CorelParagraphAttribs(SpacingAttribs* spacing, IndentationAttribs* indentation,
                          DropCapAttribs* dropCap, AlignmentAttribs* alignment,
                          double styleFontSize = -1.0);
    ~CorelParagraphAttribs() override;
};

class CorelHyphenation : public VDGHyphenationAttributes {
  public:
    explicit CorelHyphenation(HyphenationAttribs* hyphenation) : hyphenation(hyphenation) {}
    ~CorelHyphenation() override;
    Value* GetHyphenFlag() override;
    Value* GetHyphenValue3() override;
    Value* GetHyphenValue2() override;
    Value* GetHyphenate() override;
    Value* GetHyphenValue1() override;
    Value* GetHyphenZone() override;
    HyphenationAttribs* hyphenation; // not owned
};

class CorelSpacing : public VDGJustificationAttributes {
  public:
    explicit CorelSpacing(SpacingAttribs* spacing) : spacing(spacing) {}
    ~CorelSpacing() override;
    Value* GetDesiredLetterSpace() override;
    Value* GetDesiredWordSpace() override;
    Value* GetMaximumLetterSpace() override;
    Value* GetMaximumWordSpace() override;
    Value* GetMinimumLetterSpace() override;
    Value* GetMinimumWordSpace() override;
    SpacingAttribs* spacing; // not owned
};
