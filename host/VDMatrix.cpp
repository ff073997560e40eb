/*
 * Implements the affine map on six coefficients, with the translation in the last two. PreRotate
 * and PostConcat both go through PreConcat, which holds the one full matrix product.
 */
#include "host/VDMatrix.h"

#include <cmath>

namespace {
constexpr VDReal kPi = 3.14159265358979323846;
}

VDMatrix::VDMatrix() : m_{1.0, 0.0, 0.0, 1.0, 0.0, 0.0} {}

VDMatrix::VDMatrix(VDReal a, VDReal b, VDReal c, VDReal d, VDReal tx, VDReal ty)
    : m_{a, b, c, d, tx, ty} {}

void VDMatrix::ResetToIdentity() {
    *this = VDMatrix();
}

// The translation stays as it is because the scale acts on a point before it.
void VDMatrix::PreScale(VDReal sx, VDReal sy) {
    m_[0] *= sx;
    m_[1] *= sx;
    m_[2] *= sy;
    m_[3] *= sy;
}

void VDMatrix::PreRotate(VDReal degrees) {
    const VDReal r = degrees * kPi / 180.0;
    const VDReal c = std::cos(r);
    const VDReal s = std::sin(r);
    PreConcat(VDMatrix(c, s, -s, c, 0.0, 0.0));
}

void VDMatrix::Translate(VDReal dx, VDReal dy) {
    m_[4] += dx;
    m_[5] += dy;
}

void VDMatrix::PreConcat(const VDMatrix& n) {
    // The old coefficients are saved first: m_[2] still needs a after m_[0] has been overwritten.
    const VDReal a = m_[0], b = m_[1], c = m_[2], d = m_[3], tx = m_[4], ty = m_[5];
    m_[0] = a * n.m_[0] + c * n.m_[1];
    m_[1] = b * n.m_[0] + d * n.m_[1];
    m_[2] = a * n.m_[2] + c * n.m_[3];
    m_[3] = b * n.m_[2] + d * n.m_[3];
    m_[4] = a * n.m_[4] + c * n.m_[5] + tx;
    m_[5] = b * n.m_[4] + d * n.m_[5] + ty;
}

void VDMatrix::PostConcat(const VDMatrix& n) {
    // Working on a copy of n keeps this map intact while PreConcat reads it.
    VDMatrix result = n;
    result.PreConcat(*this);
    *this = result;
}

VDReal VDMatrix::GetXScale() const {
    return std::hypot(m_[0], m_[1]);
}

VDReal VDMatrix::GetYScale() const {
    return std::hypot(m_[2], m_[3]);
}

VDPoint VDMatrix::Apply(const VDPoint& p) const {
    return VDPoint(m_[0] * p.x + m_[2] * p.y + m_[4], m_[1] * p.x + m_[3] * p.y + m_[5]);
}

bool VDMatrix::IsIdentity() const {
    return *this == VDMatrix();
}

// The comparison is exact, so an identity map turned by 360 degrees is no longer IsIdentity: the
// computed sine is tiny but not zero.
bool VDMatrix::operator==(const VDMatrix& other) const {
    for (int i = 0; i < 6; ++i)
        if (m_[i] != other.m_[i])
            return false;
    return true;
}
