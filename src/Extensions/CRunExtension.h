// The run-time side of an extension object: the operations the frame
// runner calls on it so far.
#pragma once

class CRunExtension {
public:
    virtual ~CRunExtension() = default;

    // Called once at the end of a game loop in which the extension object
    // asked for it (eoglList_addObject of the run header).
    virtual void onEndOfGameLoop() {}
    // A single or double click of the left button, handed to every
    // extension object.
    virtual void click() {}
    virtual void doubleClick() {}
    // Whether the pointer lay in the object's box at the click.
    virtual void setFocus(bool /*focus*/) {}
};
