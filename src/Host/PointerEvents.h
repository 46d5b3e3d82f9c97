// The pointer as a window system reports it, turned into the listener's
// calls. A button event carries its own position, which may differ from the
// last motion event (motion coalesced or not sent before a synthetic press):
// the position is reported first, so a press lands where it happened.
#pragma once

#include "Host/Host.h"

namespace host {

class PointerEvents {
public:
    void move(InputListener& listener, int x, int y);
    void press(InputListener& listener, int x, int y);
    void release(InputListener& listener, int x, int y);

private:
    bool known_ = false;
    int x_ = 0, y_ = 0;
};

} // namespace host
