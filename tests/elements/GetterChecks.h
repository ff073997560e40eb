#pragma once
// Reading getter answers in tests: each helper takes the value a getter
// returned (and so owns and frees it) and fails the test when it is missing
// or of another kind.
#include "host/VDValue.h"
#include "records/DrawingObject.h"
#include "store/CorelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace checks {

template <class V> std::unique_ptr<V> As(Value* value) {
    std::unique_ptr<Value> owned(value);
    if (!owned) {
        ADD_FAILURE() << "the getter answered null";
        return nullptr;
    }
    auto* typed = dynamic_cast<V*>(owned.get());
    if (!typed) {
        ADD_FAILURE() << "the getter answered a " << owned->GetTypeName();
        return nullptr;
    }
    owned.release();
    return std::unique_ptr<V>(typed);
}

inline bool IsNull(Value* value) {
    std::unique_ptr<Value> owned(value);
    return owned == nullptr;
}

inline double Length(Value* v) {
    auto l = As<ValueLength>(v);
    if (!l)
        return -12345.0;
    EXPECT_EQ(l->GetUnit(), UNITS::LINEAR::kPoints);
    return l->GetValue();
}
inline VDPoint Point(Value* v) {
    auto p = As<ValuePoint>(v);
    if (!p)
        return VDPoint(-12345.0, -12345.0);
    EXPECT_EQ(p->GetUnit(), UNITS::LINEAR::kPoints);
    return p->GetPoint();
}
inline double Angle(Value* v) {
    auto a = As<ValueAngle>(v);
    if (!a)
        return -12345.0;
    EXPECT_EQ(a->GetUnit(), UNITS::ANGULAR::kDegrees);
    return a->GetValue();
}
inline int32_t Bool(Value* v) {
    auto b = As<ValueBool16>(v);
    return b ? b->GetValue() : -12345;
}
inline VDID Id(Value* v) {
    auto b = As<ValueVDID>(v);
    return b ? b->GetValue() : 0xDEADBEEFu;
}
inline int32_t Enum(Value* v) {
    auto e = As<ValueEnum>(v);
    return e ? e->GetCode() : -12345;
}
inline int32_t Int32(Value* v) {
    auto e = As<ValueInteger32>(v);
    return e ? e->GetValue() : -12345;
}
inline uint32_t UInt32(Value* v) {
    auto e = As<ValueUnInteger32>(v);
    return e ? e->GetValue() : 0xDEADBEEFu;
}
// (value, full scale) of an integer percentage.
inline std::pair<int32_t, int32_t> Percent(Value* v) {
    auto p = As<ValuePercent>(v);
    if (!p)
        return {-12345, 0};
    EXPECT_TRUE(p->IsInteger());
    return {p->GetInteger(), p->GetFullScale()};
}
inline double RealPercent(Value* v) {
    auto p = As<ValuePercent>(v);
    if (!p)
        return -12345.0;
    EXPECT_FALSE(p->IsInteger());
    return p->GetReal();
}
struct Rect {
    VDPoint a, b;
};
inline Rect Rectangle(Value* v) {
    auto r = As<ValueRectangle>(v);
    if (!r)
        return {};
    EXPECT_EQ(r->GetUnit(), UNITS::LINEAR::kPoints);
    return {r->GetCorner1(), r->GetCorner2()};
}
inline VDMatrix Matrix(Value* v) {
    auto m = As<ValueMatrix>(v);
    return m ? m->GetMatrix() : VDMatrix(0, 0, 0, 0, 0, 0);
}

// A store emptied for the test and emptied again after it.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = CorelSupport::GetInstance();
        store->Reset();
        store->versionIndex = 2;
    }
    void TearDown() override {
        store->Reset();
        CorelSupport::Release();
    }
    CorelSupport* store = nullptr;
};

// An object record of the given type with the identity transform.
inline DrawingObjectclass* NewRecord(uint32_t type) {
    auto* r = new DrawingObjectclass();
    r->objectType = type;
    r->transform = new double[6]{1, 0, 0, 0, 1, 0};
    return r;
}

// An element takes the parts it is given.
template <class T> std::unique_ptr<T> Own(T* part) {
    return std::unique_ptr<T>(part);
}

} // namespace checks
