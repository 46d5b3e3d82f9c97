#include "Host/Display.h"

#include <algorithm>
#include <atomic>

namespace host {

uint64_t nextUniqueId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

DisplayObject::~DisplayObject() {
    removeFromParent();
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

Container::~Container() {
    // The children live on with their owners; they only lose this link.
    for (DisplayObject* child : children_)
        child->parent_ = nullptr;
}

void Container::addChild(DisplayObject* child) {
    addChildAt(child, numChildren());
}

void Container::addChildAt(DisplayObject* child, int index) {
    if (!child) return;
    // A container may not end up inside itself: the tree walks would never end.
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p == child) return;
    child->removeFromParent();
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
}

void Container::removeChild(DisplayObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
}

void Container::setChildIndex(DisplayObject* child, int index) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
}

int Container::getChildIndex(const DisplayObject* child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

DisplayObject* Container::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

} // namespace host
