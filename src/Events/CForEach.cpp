/*
 * Fills a for-each list with object references, keeping the vector sized to length while number
 * counts the entries used.
 */
#include "Events/CForEach.h"

#include <utility>

CForEach::CForEach(std::u16string n, int o) : name(std::move(n)), oi(o) {
    objects.resize(static_cast<size_t>(length));
}

void CForEach::addObject(const CObject* object) {
    if (number >= length) {
        length += STEP;
        objects.resize(static_cast<size_t>(length));
    }
    objects[static_cast<size_t>(number)] = ObjectRef::of(object);
    ++number;
}
