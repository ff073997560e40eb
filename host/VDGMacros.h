#pragma once
// The machinery behind the VDG element classes. Each class names its getters
// once, in slot order, in a list macro of the form
//
//     #define VDG_FOO_GETTERS(X, C) X(C, GetA) X(C, GetB)
//
// and VDG_CLASS_BODY declares the getters (virtual, argument-less, null in the
// base) and the enumeration hooks from that one list. VDG_CLASS_DEFINE (used
// in the host's sources) defines them and the getter table.
#include "host/VDElement.h"
#include "host/VDTypes.h"

class Value;

#define VDG_DECLARE_GETTER_(C, name) virtual Value* name();

#define VDG_CLASS_BODY(C, LIST)                                                                    \
  public:                                                                                          \
    C();                                                                                           \
    ~C() override;                                                                                 \
    const char* GetHostClassName() const override;                                                 \
    VDGetterList Getters() const override;                                                         \
    /* The getters of this class, in slot order (what Getters() answers for it). */                \
    static VDGetterList ClassGetters();                                                            \
    LIST(VDG_DECLARE_GETTER_, C)

// A class without getters of its own (the lists).
#define VDG_EMPTY_CLASS_BODY(C)                                                                    \
  public:                                                                                          \
    C();                                                                                           \
    ~C() override;                                                                                 \
    const char* GetHostClassName() const override;                                                 \
    VDGetterList Getters() const override;                                                         \
    static VDGetterList ClassGetters();

// --- definitions (host sources only) -------------------------------------------

#define VDG_DEFINE_GETTER_(C, name)                                                                \
    Value* C::name() {                                                                             \
        return nullptr;                                                                            \
    }
#define VDG_GETTER_ROW_(C, name)                                                                   \
    VDGetter{#name, [](Element* e) -> Value* { return static_cast<C*>(e)->name(); }},

#define VDG_CLASS_DEFINE(C, LIST)                                                                  \
    C::C() = default;                                                                              \
    C::~C() = default;                                                                             \
    const char* C::GetHostClassName() const {                                                      \
        return #C;                                                                                 \
    }                                                                                              \
    VDGetterList C::ClassGetters() {                                                               \
        static const VDGetter table[] = {LIST(VDG_GETTER_ROW_, C)};                                \
        return VDGetterList(table);                                                                \
    }                                                                                              \
    VDGetterList C::Getters() const {                                                              \
        return ClassGetters();                                                                     \
    }                                                                                              \
    LIST(VDG_DEFINE_GETTER_, C)

#define VDG_EMPTY_CLASS_DEFINE(C)                                                                  \
    C::C() = default;                                                                              \
    C::~C() = default;                                                                             \
    const char* C::GetHostClassName() const {                                                      \
        return #C;                                                                                 \
    }                                                                                              \
    VDGetterList C::ClassGetters() {                                                               \
        return VDGetterList();                                                                     \
    }                                                                                              \
    VDGetterList C::Getters() const {                                                              \
        return ClassGetters();                                                                     \
    }
