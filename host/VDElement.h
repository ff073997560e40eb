#pragma once
#include "host/VDTypes.h"

#include <span>
#include <string>
#include <vector>

class Element;
class Value;

// One getter of an element class: its name and a thunk that calls it on an
// element of that class (the call dispatches to the most derived override).
// The caller owns the value returned; null means "no value".
struct VD_EXPORT VDGetter {
    const char* name;
    Value* (*call)(Element* element);
};

using VDGetterList = std::span<const VDGetter>;

// Base of every element the host receives. Each element draws its id from
// VDIDGenerator when it is made and owns the children added to it.
class VD_EXPORT Element {
  public:
    Element();
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    VDID GetId() const { return id_; }

    // Appends an owned child; a null child is ignored.
    void AddChild(Element* child);
    int32_t GetChildCount() const { return static_cast<int32_t>(children_.size()); }
    // Null when index is out of range.
    Element* GetChild(int32_t index) const;
    const std::vector<Element*>& GetChildren() const { return children_; }

    // The host class the element belongs to ("VDGRectangle"); "Element" for
    // the bare base.
    virtual const char* GetHostClassName() const;
    // Every getter of the element's host class, in slot order.
    virtual VDGetterList Getters() const;
    // Calls the getter of that name; null when there is none (or no value).
    Value* CallGetter(const char* name);

  private:
    VDID id_;
    std::vector<Element*> children_;
};

// Receives the chunk brackets and referral marks a plug-in makes while it
// hands over elements. The host installs one; by default nothing records.
class VD_EXPORT ElementRecorder {
  public:
    virtual ~ElementRecorder();
    virtual void OnBeginChunk() {}
    virtual void OnEndChunk() {}
    virtual void OnReferral(VDID elementId) { (void)elementId; }
    // Something the plug-in could not read and left out: the host decides
    // whether that is worth a message or a refusal.
    virtual void OnWarning(const char* text) { (void)text; }
};

class VD_EXPORT ElementUtil {
  public:
    static void BeginChunk();
    static void EndChunk();
    // Marks the element with that id as referred to again.
    static void MakeReferralElement(VDID elementId);
    // Tells the host what could not be read (a damaged record left out, a
    // document cut short); the import goes on with what is sound.
    static void ReportWarning(const char* text);

    // Installs the recorder (null: none) and returns the previous one. The
    // recorder is not owned.
    static ElementRecorder* SetRecorder(ElementRecorder* recorder);
    static ElementRecorder* GetRecorder();

    // The C++ class of the element as the plug-in named it ("CorelRectangle"),
    // from its run-time type; empty for null.
    static std::string GetImplementationClassName(const Element* element);
};
