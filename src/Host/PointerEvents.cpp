/*
 * Remembers the last reported position, so a press or release sends a move first only when its
 * position differs or none is known yet.
 */
#include "Host/PointerEvents.h"

namespace host {

void PointerEvents::move(InputListener& listener, int x, int y) {
    known_ = true;
    x_ = x;
    y_ = y;
    listener.onMouseMove(x, y);
}

void PointerEvents::press(InputListener& listener, int x, int y) {
    if (!known_ || x != x_ || y != y_) move(listener, x, y);
    listener.onMouseDown();
}

void PointerEvents::release(InputListener& listener, int x, int y) {
    if (!known_ || x != x_ || y != y_) move(listener, x, y);
    listener.onMouseUp();
}

} // namespace host
