/*
 * Gives the host a story's path flags and its characters. The parent copies the flags when it is
 * built, so the caller's pointers are not needed afterwards. The child joins its paragraphs into
 * one stream in its constructor, and later calls only wrap that finished stream.
 */
#include "elements/TextStory.h"

#include "host/VDStream.h"
#include "host/VDValueUtil.h"
#include "records/TextModel.h"

#include <algorithm>

CorelParentStory::CorelParentStory(VDID storyId, const uint16_t* onPath, const uint16_t* hasPath)
    : storyId(storyId) {
    if (onPath)
        onPathValue = static_cast<int16_t>(*onPath != 0 ? 1 : 0);
    // Unlike onPath, a zero flag here leaves the value absent, so GetHasPath answers null where
    // GetOnPath would answer 0.
    if (hasPath && *hasPath != 0)
        hasPathValue = 1;
}

CorelParentStory::~CorelParentStory() = default;

Value* CorelParentStory::GetName() {
    return nullptr;
}

Value* CorelParentStory::GetOnPath() {
    if (!onPathValue)
        return nullptr;
    return ValueUtil::CreateValueBool16(*onPathValue, nullptr);
}

Value* CorelParentStory::GetHasPath() {
    if (!hasPathValue)
        return nullptr;
    return ValueUtil::CreateValueBool16(*hasPathValue, nullptr);
}

CorelChildStory::CorelChildStory(TextBoxElement* text) : text(text) {
    if (!text)
        return;
    // Paragraph breaks are part of the paragraphs' texts, so the paragraphs
    // laid end to end are the story; the runs count positions in these bytes.
    VDMemXferBytes sink;
    for (const ParagraphStruct& paragraph : text->paragraphs) {
        const std::vector<uint8_t>& bytes = paragraph.text;
        // The text stops at the first zero byte: the bytes 'a', 'b', 0, 'c' add two. Without a
        // zero, find returns the end and the whole text counts.
        auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
        int64_t length = end - bytes.begin();
        if (length > 0)
            sink.Write(bytes.data(), static_cast<int32_t>(length));
    }
    stream = VDStreamUtilRef::CreateMemoryStreamRead(sink);
}

CorelChildStory::~CorelChildStory() {
    delete stream;
    delete text;
}

Value* CorelChildStory::GetTextStream() {
    if (!stream)
        return nullptr;
    return ValueUtil::CreateValueStream(stream, nullptr);
}
