#pragma once
// A story: the parent carries whether its text sits on a path, the child the
// characters as one byte stream (the runs that describe it are its children).
#include "host/VDGTextElements.h"

#include <cstdint>
#include <optional>

class TextBoxElement;
class VDStream;

class CorelParentStory : public VDGParentStory {
  public:
    // onPath and hasPath are the first frame's flags, null when it has none.
    CorelParentStory(VDID storyId, const uint16_t* onPath, const uint16_t* hasPath);
    ~CorelParentStory() override;

    Value* GetName() override;
    Value* GetOnPath() override;
    Value* GetHasPath() override;

    VDID storyId;
    // 1 when the frame's flag is non-zero, else 0; absent without the flag.
    std::optional<int16_t> onPathValue;
    // Present (and 1) only when the frame's flag is non-zero.
    std::optional<int16_t> hasPathValue;
};

class CorelChildStory : public VDGChildStory {
  public:
    // Takes the text (which may be null) and builds its byte stream.
    explicit CorelChildStory(TextBoxElement* text);
    ~CorelChildStory() override;

    Value* GetTextStream() override;

    TextBoxElement* text = nullptr; // owned
    VDStream* stream = nullptr;     // owned; null without text
};
