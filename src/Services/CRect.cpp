#include "Services/CRect.h"

#include "Services/CFile.h"
#include "Services/Int32.h"

namespace {

bool inSpan(int32_t x, int32_t p, int32_t q) {
    return p <= x && x < q;
}

// [a1, a2) and [b1, b2) overlap when an end of either lies in the other.
// Deliberately lenient: a2 == b1 counts, so neighbours that only touch meet.
bool spansMeet(int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
    return inSpan(a1, b1, b2) || inSpan(a2, b1, b2) || inSpan(b1, a1, a2) || inSpan(b2, a1, a2);
}

} // namespace

void CRect::load(CFile& file) {
    left = file.readAInt();
    top = file.readAInt();
    right = file.readAInt();
    bottom = file.readAInt();
}

bool CRect::intersectRect(const CRect& r) const {
    return spansMeet(left, right, r.left, r.right) && spansMeet(top, bottom, r.top, r.bottom);
}

void CRect::inflateRect(int32_t dx, int32_t dy) {
    left = int32::wrappingSub(left, dx);
    right = int32::wrappingAdd(right, dx);
    top = int32::wrappingSub(top, dy);
    bottom = int32::wrappingAdd(bottom, dy);
}
