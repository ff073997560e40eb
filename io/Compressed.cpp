#include "io/Compressed.h"

#include "host/VDError.h"
#include "host/VDFile.h"
#include "host/VDStream.h"
#include "host/VDString.h"
#include "io/ByteView.h"
#include "io/CorelException.h"
#include "io/HostChannel.h"
#include "io/Inflater.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

bool gExpandedWithDamage = false;

bool Is(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// The stored bytes of a list, read from the host stream as they are needed.
class StreamListBytes : public ListBytes {
  public:
    StreamListBytes(VDStream* source, int64_t at, int64_t available)
        : source(source), at(at), available(available) {}
    int64_t Available() const override { return available; }
    void Read(int64_t offset, uint8_t* out, int32_t count) override {
        source->Seek(at + offset, kVDSeekStart);
        if (source->XferByte(out, count) < count)
            ThrowReadError();
    }

  private:
    VDStream* source;
    int64_t at;
    int64_t available;
};

// Copies source[from, to) to the output.
void CopyRange(VDStream* source, ExpandedOutput& output, int64_t from, int64_t to) {
    if (to <= from)
        return;
    source->Seek(from, kVDSeekStart);
    std::vector<uint8_t> buffer(static_cast<size_t>(to - from < (1 << 20) ? to - from : (1 << 20)));
    for (int64_t p = from; p < to;) {
        int32_t n = static_cast<int32_t>(to - p < (1 << 20) ? to - p : (1 << 20));
        if (source->XferByte(buffer.data(), n) < n)
            ThrowReadError();
        output.Append(buffer.data(), n);
        p += n;
    }
}

struct Header {
    uint8_t id[4];
    int32_t size;
    uint8_t type[4];
};

Header ReadHeader(VDStream* source) {
    Header h;
    source->XferByte(h.id, 4);
    source->XferInt32(&h.size);
    source->XferByte(h.type, 4);
    return h;
}

// The expansion into one temporary file, and the clean-up of a partial one.
class Expansion {
  public:
    Expansion(VDSysFileRef& tempFile, int16_t& tempFileUsed, VDStream* source)
        : tempFile(tempFile), tempFileUsed(tempFileUsed), source(source),
          naming(CVDString("CorelFile"), true) {}

    VDStream* Run();

  private:
    // The walk to the first compressed list; -1 when there is none.
    int64_t FindFirstCmpr(int64_t* listSize);
    // Reads and expands the list at `at`. A list that runs past the end of
    // the stream is expanded as far as it goes; true when it did not.
    bool ExpandListAt(int64_t at, int64_t listSize);
    VDStream* Finish();
    void Abandon();

    VDSysFileRef& tempFile;
    int16_t& tempFileUsed;
    VDStream* source;
    WVDFileUtility naming;
    std::unique_ptr<VDFileXferBytesRef> writer;
    std::unique_ptr<FileOutput> output;
    int64_t length = 0;
    int64_t budget = 0;
    // What the lists gave, and what went wrong with them, in words.
    int64_t kept = 0;
    std::vector<std::string> problems;
    std::string failure; // set when the document cannot be expanded at all
};

int64_t Expansion::FindFirstCmpr(int64_t* listSize) {
    length = source->Seek(0, kVDSeekEnd);
    source->Seek(0, kVDSeekStart);
    // The walk ends (the document is read as it is) wherever a size would not
    // move it forward or would take it past the end of the stream.
    if (length < 24)
        return -1;
    uint8_t riffHeader[12];
    source->XferByte(riffHeader, 12);
    uint8_t id[4];
    int32_t size;
    source->XferByte(id, 4);
    source->XferInt32(&size);
    int64_t pos = 20 + static_cast<int64_t>(size);
    if (size < 0 || pos + 4 > length)
        return -1;
    source->Seek(pos, kVDSeekStart);
    source->XferByte(id, 4);
    pos += 4;
    while (!Is(id, "LIST")) {
        if (pos + 4 > length)
            return -1;
        source->XferInt32(&size);
        int64_t step = static_cast<int64_t>(size) + size % 2;
        pos += 4 + step;
        if (step < 0 || pos + 4 > length)
            return -1;
        source->Seek(pos, kVDSeekStart);
        source->XferByte(id, 4);
        pos += 4;
    }
    if (pos + 8 > length)
        return -1;
    source->XferInt32(&size);
    int64_t listSize64 = size;
    uint8_t type[4];
    source->XferByte(type, 4);
    pos += 8;
    while (!Is(type, "cmpr")) {
        // Each round reads 12 header bytes and skips size - 4: it must end
        // further on than it began.
        if (listSize64 + 8 <= 0)
            return -1;
        pos += listSize64 - 4;
        if (pos == length)
            return -1;
        if (pos + 12 > length)
            return -1;
        source->Seek(pos, kVDSeekStart);
        Header h = ReadHeader(source);
        listSize64 = static_cast<int64_t>(h.size) + h.size % 2;
        std::memcpy(type, h.type, 4);
        pos += 12;
    }
    *listSize = listSize64;
    return pos - 12;
}

bool Expansion::ExpandListAt(int64_t at, int64_t listSize) {
    const int64_t declared = listSize + 8;
    const int64_t available = at + declared > length ? length - at : declared;
    uint8_t header[20] = {};
    if (available >= 20) {
        source->Seek(at, kVDSeekStart);
        source->XferByte(header, 20);
    }
    // A list whose block 0 states no length is not expanded.
    if (available >= 20 && io::ByteView(header, sizeof header).S32At(16) == 0)
        return available == declared;
    StreamListBytes bytes(source, at, available);
    CmprListResult result = ExpandList(bytes, declared, *output, budget);
    kept += result.kept;
    std::string text =
        "the compressed list at offset " + std::to_string(at) + ": " + result.problem;
    // Moved, not copied: a copy that runs out of memory after the list
    // has grown its storage must unwind inside the standard library, and
    // the fuzz build showed that storage lost on the way.
    if (result.code == kCmprTooLarge)
        failure = std::move(text);
    else if (!result.problem.empty())
        problems.push_back(std::move(text));
    return available == declared;
}

void Expansion::Abandon() {
    if (writer)
        writer->Close();
    output.reset();
    writer.reset();
    if (tempFileUsed) {
        WVDFileUtility(tempFile).VDDeleteFile();
        tempFileUsed = 0;
        tempFile = VDSysFileRef();
    }
}

VDStream* Expansion::Finish() {
    output->Finish();
    writer->Close();
    output.reset();
    writer.reset();
    // Through the factory, which answers null for a file it cannot open,
    // rather than a stream class whose state only our host can be asked.
    VDStream* stream = VDStreamUtilRef::CreateFileStreamRead(tempFile, 1, 0, 0);
    if (!stream) {
        Abandon();
        return nullptr;
    }
    return stream;
}

VDStream* Expansion::Run() {
    naming.SetUniqueName();
    int64_t s = 0;
    int64_t listStart = FindFirstCmpr(&s);
    if (listStart < 0)
        return nullptr;

    // Everything that may run out of memory comes before the file exists.
    writer = std::make_unique<VDFileXferBytesRef>();
    output = std::make_unique<FileOutput>(writer.get());
    tempFile = naming.GetSysFile();
    if (!writer->Open(tempFile, 11, 0, 0)) {
        output.reset();
        writer.reset();
        tempFile = VDSysFileRef();
        return nullptr;
    }
    tempFileUsed = 1;
    budget = ExpansionLimit();
    VDStream* stream = nullptr;
    try {
        CopyRange(source, *output, 0, listStart);
        if (s < 12) {
            VDErrorUtils::VDSetGlobalErrorCode(2, 0);
            Abandon();
            return nullptr;
        }
        // A list cut off by the end of the file ends the document there.
        bool whole = ExpandListAt(listStart, s);
        int64_t pos = listStart + 8 + s + (s % 2 != 0 ? 1 : 0);
        if (whole && failure.empty()) {
            if (pos + 12 <= length) {
                source->Seek(pos, kVDSeekStart);
                Header h = ReadHeader(source);
                if (Is(h.type, "cmpr")) {
                    if (h.size < 12) {
                        Abandon();
                        return nullptr;
                    }
                    ExpandListAt(pos, h.size);
                } else {
                    CopyRange(source, *output, pos, length);
                }
            } else {
                // A tail too short to be a chunk header is kept as it is.
                CopyRange(source, *output, pos, length);
            }
        }
        if (failure.empty() && !problems.empty() && kept == 0)
            failure = problems.front() + (problems.size() > 1 ? "; " + problems.back() : "");
        if (failure.empty())
            stream = Finish();
        else
            Abandon();
    } catch (CorelException*) {
        Abandon();
        throw;
    } catch (...) {
        Abandon();
        return nullptr;
    }
    if (!failure.empty())
        throw new ExpansionError("cannot expand the document: " + failure);
    // Damage is never passed over in silence: the host hears of each list
    // that gave less than it holds.
    if (stream) {
        try {
            for (const std::string& problem : problems)
                host_channel::Warn(kWarningCompressed, problem.c_str());
        } catch (...) {
            // Telling the host may run out of memory; the stream is not
            // handed over then, so it goes here with its file.
            stream->Close();
            delete stream;
            Abandon();
            throw;
        }
    }
    gExpandedWithDamage = stream && !problems.empty();
    return stream;
}

} // namespace

ExpansionError::ExpansionError(std::string text) : text(std::move(text)) {}
ExpansionError::~ExpansionError() = default;
const char* ExpansionError::Describe() const {
    return text.c_str();
}

bool ExpandedWithDamage() {
    return gExpandedWithDamage;
}

VDStream* ExpandCompressedDocument(VDSysFileRef& tempFile, int16_t& tempFileUsed,
                                   VDStream* source) {
    gExpandedWithDamage = false;
    Expansion expansion(tempFile, tempFileUsed, source);
    return expansion.Run();
}
