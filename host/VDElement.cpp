/*
 * Holds the tree of elements that a reader hands to its host, and passes the reader's events to
 * whoever listens. An element draws its id on construction and owns its children, so deleting the
 * top one frees the tree. Chunk, referral and warning events go through one global recorder
 * pointer and are dropped while none is set.
 */
#include "host/VDElement.h"

#include "host/VDIDGenerator.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <typeinfo>

Element::Element() : id_(VDIDGenerator::GetID()) {}

Element::~Element() {
    for (Element* child : children_)
        delete child;
}

void Element::AddChild(Element* child) {
    if (child)
        children_.push_back(child);
}

Element* Element::GetChild(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= children_.size())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

const char* Element::GetHostClassName() const {
    return "Element";
}

VDGetterList Element::Getters() const {
    return VDGetterList();
}

// The first getter with this name answers; an unknown name gives null.
Value* Element::CallGetter(const char* name) {
    if (!name)
        return nullptr;
    for (const VDGetter& getter : Getters())
        if (std::strcmp(getter.name, name) == 0)
            return getter.call(this);
    return nullptr;
}

ElementRecorder::~ElementRecorder() = default;

namespace {
ElementRecorder* gRecorder = nullptr;
}

void ElementUtil::BeginChunk() {
    if (gRecorder)
        gRecorder->OnBeginChunk();
}

void ElementUtil::EndChunk() {
    if (gRecorder)
        gRecorder->OnEndChunk();
}

void ElementUtil::MakeReferralElement(VDID elementId) {
    if (gRecorder)
        gRecorder->OnReferral(elementId);
}

void ElementUtil::ReportWarning(const char* text) {
    if (gRecorder)
        gRecorder->OnWarning(text ? text : "");
}

// Returns the old recorder so that a temporary one can forward to it and put it back; nested
// recorders must be removed in reverse order.
ElementRecorder* ElementUtil::SetRecorder(ElementRecorder* recorder) {
    ElementRecorder* previous = gRecorder;
    gRecorder = recorder;
    return previous;
}

ElementRecorder* ElementUtil::GetRecorder() {
    return gRecorder;
}

std::string ElementUtil::GetImplementationClassName(const Element* element) {
    if (!element)
        return std::string();
    // Dereferencing makes typeid report the derived class. The demangled name is malloc'd, hence
    // the free below.
    const char* mangled = typeid(*element).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return name;
}
