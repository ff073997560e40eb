// Runtime services of the host: memory, errors, ids, strings, preferences and
// the reader base.
#include "host/VDError.h"
#include "host/VDException.h"
#include "host/VDIDGenerator.h"
#include "host/VDMemory.h"
#include "host/VDPreference.h"
#include "host/VDReader.h"
#include "host/VDString.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

// --- memory -------------------------------------------------------------------

namespace {
// Calls to Allocate left until one fails: 1 fails the next call, 0 means no failure is armed.
std::atomic<long> gFailCountdown{0};
std::atomic<bool> gFailSticky{false};
// Set once a sticky failure has struck; from then on Allocate answers null until FailNthAllocation
// or ClearFailure resets it.
std::atomic<bool> gFailing{false};
// Counts only allocations that succeeded and is not reset here, so a caller measures a stretch of
// work by the difference of two readings.
std::atomic<unsigned long> gAllocations{0};
} // namespace

VDMemoryService::~VDMemoryService() = default;

void* VDMemoryService::Allocate(size_t size) {
    if (gFailing.load(std::memory_order_relaxed))
        return nullptr;
    long n = gFailCountdown.load(std::memory_order_relaxed);
    if (n > 0) {
        // With FailNthAllocation(3), the first two calls store 2 and 1 and get memory; the third
        // sees 1, stores 0 and returns null. The fourth succeeds again unless the failure is
        // sticky.
        if (n == 1) {
            gFailCountdown.store(0, std::memory_order_relaxed);
            if (gFailSticky.load(std::memory_order_relaxed))
                gFailing.store(true, std::memory_order_relaxed);
            return nullptr;
        }
        gFailCountdown.store(n - 1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which a caller would take for exhausted memory, so an empty
    // request asks for one byte.
    void* p = std::malloc(size ? size : 1);
    if (p)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void VDMemoryService::DeAllocate(void* p) {
    std::free(p);
}

// Replaces whatever was armed before; n of 0 or less leaves nothing armed. The countdown is stored
// last, so the sticky flag is already in place when it starts to run.
void VDMemoryService::FailNthAllocation(long n, bool sticky) {
    gFailing.store(false);
    gFailSticky.store(sticky);
    gFailCountdown.store(n > 0 ? n : 0);
}

void VDMemoryService::ClearFailure() {
    gFailCountdown.store(0);
    gFailSticky.store(false);
    gFailing.store(false);
}

unsigned long VDMemoryService::AllocationCount() {
    return gAllocations.load();
}

VDMemoryService* VDMemoryHandler::GetMemoryService() {
    // Never destroyed: plug-ins free through it while other statics of the
    // process are being torn down at exit.
    static VDMemoryService* service = new VDMemoryService();
    return service;
}

VDPluginException::~VDPluginException() = default;

// --- errors and ids --------------------------------------------------------------

namespace {
int32_t gErrorCode = 0;
uint32_t gErrorDetail = 0;
std::string gErrorText;
std::atomic<VDID> gNextId{1};
} // namespace

// Leaves the error text alone; only ClearGlobalErrorCode resets code, detail and text together.
void VDErrorUtils::VDSetGlobalErrorCode(int32_t code, uint32_t detail) {
    gErrorCode = code;
    gErrorDetail = detail;
}
int32_t VDErrorUtils::GetGlobalErrorCode() {
    return gErrorCode;
}
uint32_t VDErrorUtils::GetGlobalErrorDetail() {
    return gErrorDetail;
}
void VDErrorUtils::VDSetGlobalErrorText(const char* text) {
    gErrorText = text ? text : "";
}
// The pointer goes into the shared string, so it holds only until the text is next set or cleared.
const char* VDErrorUtils::GetGlobalErrorText() {
    return gErrorText.c_str();
}
void VDErrorUtils::ClearGlobalErrorCode() {
    gErrorCode = 0;
    gErrorDetail = 0;
    gErrorText.clear();
}

// fetch_add returns the value before the increment, so the first id is 1 and PeekNextID shows what
// the next call will hand out.
VDID VDIDGenerator::GetID() {
    return gNextId.fetch_add(1);
}
VDID VDIDGenerator::PeekNextID() {
    return gNextId.load();
}
// Going back to a lower number makes ids repeat, so elements from before and after the restart can
// share one.
void VDIDGenerator::RestartAt(VDID next) {
    gNextId.store(next);
}

// --- strings ---------------------------------------------------------------------

IVDString::~IVDString() = default;

CVDString::CVDString() = default;
CVDString::CVDString(const char* text, int32_t writingScript)
    : text_(text ? text : ""), script_(writingScript) {}
// The bytes need no terminator, since they are copied by length first. Five bytes "ab", zero, "cd"
// become "ab" with length 2.
CVDString::CVDString(const char* bytes, size_t length, int32_t writingScript)
    : text_(bytes ? std::string(bytes, length) : std::string()), script_(writingScript) {
    // An 8-bit host string ends at its first zero byte.
    text_.resize(std::strlen(text_.c_str()));
}
CVDString::~CVDString() = default;
const char* CVDString::GetText() const {
    return text_.c_str();
}
int32_t CVDString::GetLength() const {
    return static_cast<int32_t>(text_.size());
}
int32_t CVDString::GetWritingScript() const {
    return script_;
}
// Mode 1 strips trailing spaces and control bytes; other modes change nothing. The unsigned
// conversion matters: where char is signed, a byte such as 0xE9 would be negative, compare below
// the space and be stripped as well.
void CVDString::Truncate(int32_t mode) {
    if (mode != 1)
        return;
    while (!text_.empty()) {
        unsigned char c = static_cast<unsigned char>(text_.back());
        if (c > ' ')
            break;
        text_.pop_back();
    }
}
IVDString* CVDString::Clone() const {
    return new CVDString(*this);
}

// --- preferences -----------------------------------------------------------------

VDPreference::VDPreference(int32_t id) : id_(id) {}
VDPreference::~VDPreference() = default;

VDIntegerPreference::VDIntegerPreference(int32_t defaultValue, int32_t id)
    : VDPreference(id), default_(defaultValue), current_(defaultValue) {}
VDIntegerPreference::~VDIntegerPreference() = default;
void VDIntegerPreference::SetCurrentValue(int32_t value) {
    current_ = value;
}
int32_t VDIntegerPreference::GetCurrentValue() const {
    return current_;
}
int32_t VDIntegerPreference::GetDefaultValue() const {
    return default_;
}

VDPreferenceList::VDPreferenceList() = default;
// The list owns what was added, so a preference must not be added twice or deleted elsewhere.
VDPreferenceList::~VDPreferenceList() {
    for (VDPreference* p : items_)
        delete p;
}
// Null is dropped here, which lets FindPreference dereference the entries unchecked.
void VDPreferenceList::Add(VDPreference* preference) {
    if (preference)
        items_.push_back(preference);
}
int32_t VDPreferenceList::GetNumberOfPreferences() const {
    return static_cast<int32_t>(items_.size());
}
VDPreference* VDPreferenceList::GetNthPreference(int32_t n) const {
    if (n < 0 || static_cast<size_t>(n) >= items_.size())
        return nullptr;
    return items_[static_cast<size_t>(n)];
}
// When ids repeat, the one added first wins.
VDPreference* VDPreferenceList::FindPreference(int32_t id) const {
    for (VDPreference* p : items_)
        if (p->GetId() == id)
            return p;
    return nullptr;
}

// --- format record and reader base ----------------------------------------------

Format::Format() = default;
Format::~Format() = default;

// Here size is the whole of dst, terminator included. The result is the full source length, so a
// result of size or more means the text was cut: "hello" with size 4 stores "hel" and returns 5.
// Size 0 writes nothing, which also keeps size - 1 from wrapping.
size_t VDStrlcpy(char* dst, const char* src, size_t size) {
    size_t len = std::strlen(src);
    if (size > 0) {
        size_t n = len < size - 1 ? len : size - 1;
        std::memcpy(dst, src, n);
        dst[n] = '\0';
    }
    return len;
}

VDReader::VDReader() = default;
VDReader::~VDReader() = default;
// The stream is the plug-in's to keep: the base records nothing of it.
void VDReader::Init(VDStream* /*stream*/, VDPreferenceList* /*prefs*/) {
    // Warnings of an earlier document must not be counted with the next one.
    warnings.clear();
}
void VDReader::Reset() {
    warnings.clear();
}
VDPreferenceList* VDReader::GetMEPrefs() {
    return prefList;
}
int32_t VDReader::GetFileVersion() {
    return 0;
}
void VDReader::SetPosAsBytePos(int16_t flag) {
    posAsBytePos = flag;
}
int32_t VDReader::GetNoOfWarnings() {
    return static_cast<int32_t>(warnings.size());
}
// An index out of range gives 0, so check it against GetNoOfWarnings first.
int32_t VDReader::GetNthWarningCode(int32_t n) {
    if (n < 0 || static_cast<size_t>(n) >= warnings.size())
        return 0;
    return warnings[static_cast<size_t>(n)];
}
void VDReader::AddWarning(int32_t code) {
    warnings.push_back(code);
}
