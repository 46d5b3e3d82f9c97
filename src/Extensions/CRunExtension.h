// The run-time side of an extension object: the operations the frame
// runner calls on it so far.
#pragma once

class CRunExtension {
public:
    virtual ~CRunExtension() = default;

    // Called once at the end of a game loop in which the extension asked for
    // it (eoglList_addObject of the run header).
    virtual void onEndOfGameLoop() {}
};
