/*
 * Keeps the parent and child links of the display tree consistent while nodes are added, moved,
 * removed and destroyed. Removing a child from the middle leaves a null slot, and those slots are
 * squeezed out before the list is next read or inserted into. Each child carries a hint of its
 * slot, which is trusted only after the slot is seen to hold that child.
 */
#include "Host/Display.h"

#include <algorithm>
#include <atomic>

namespace host {

// Counting starts at 1, so 0 is free to mean no id. The atomic increment keeps numbers distinct
// across threads.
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
        if (child) child->parent_ = nullptr;
}

const std::vector<DisplayObject*>& Container::compacted() const {
    if (holes_ == 0) return children_;
    std::erase(children_, nullptr);
    holes_ = 0;
    holeTree_.clear();
    // Closing the holes shifts the later children, so their hints are renewed here.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->indexHint_ = i;
    return children_;
}

void Container::addChild(DisplayObject* child) {
    addChildAt(child, numChildren());
}

void Container::addChildAt(DisplayObject* child, int index) {
    if (!child) return;
    // A container may not end up inside itself: the tree walks would never end.
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p == child) return;
    // Detaching comes first because the child may already be in this list, where it would leave a
    // hole. The index therefore counts places without the child: moving A to 2 in A, B, C gives B,
    // C, A.
    child->removeFromParent();
    compacted();
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Siblings after the insertion keep hints that are now one too low; lookups notice the
    // mismatch and search instead.
    child->indexHint_ = static_cast<size_t>(index);
}

void Container::removeChild(DisplayObject* child) {
    if (!child || child->parent_ != this) return;
    size_t i = child->indexHint_;
    if (i >= children_.size() || children_[i] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it == children_.end()) return;
        i = static_cast<size_t>(it - children_.begin());
    }
    if (i + 1 == children_.size()) {
        children_.pop_back();
    } else {
        children_[i] = nullptr;
        ++holes_;
        // The tree is 1-based, so slot i is counted at i + 1. Each step adds the lowest set bit:
        // in a list of 8, a hole in slot 2 raises entries 3, 4 and 8.
        if (holeTree_.empty()) holeTree_.assign(children_.size() + 1, 0);
        for (size_t k = i + 1; k < holeTree_.size(); k += k & (~k + 1))
            ++holeTree_[k];
    }
    child->parent_ = nullptr;
}

void Container::setChildIndex(DisplayObject* child, int index) {
    compacted();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->indexHint_ = static_cast<size_t>(index);
}

// Counts the holes in slots below position by stripping the lowest set bit: for 6 it sums entries
// 6 and 4. There must be at least one hole, as the tree is empty otherwise.
size_t Container::holesBefore(size_t position) const {
    size_t n = 0;
    for (size_t k = std::min(position, holeTree_.size() - 1); k > 0; k -= k & (~k + 1))
        n += holeTree_[k];
    return n;
}

int Container::getChildIndex(const DisplayObject* child) const {
    if (!child || child->parent_ != this) return -1;
    const size_t hint = child->indexHint_;
    // A good hint is answered without closing the holes, so alternating lookups and removals stay
    // cheap.
    if (hint < children_.size() && children_[hint] == child)
        return static_cast<int>(hint - (holes_ == 0 ? 0 : holesBefore(hint)));
    const std::vector<DisplayObject*>& list = compacted();
    auto it = std::find(list.begin(), list.end(), child);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

DisplayObject* Container::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    compacted();
    return children_[static_cast<size_t>(index)];
}

} // namespace host
