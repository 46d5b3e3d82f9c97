// What a frame's layers take of their application: the display container
// their planes join and the size of the window they show, which the parent
// of a sub-application may change while a frame runs. The application is
// one; its loaders and its parent fill these.
#pragma once

namespace host {
class Container;
}

struct AppDisplay {
    // This application's display container: made by load for the root,
    // given by the parent for a sub-application.
    host::Container* mainSprite = nullptr;
    // Window size, from the application header.
    int gaCxWin = 0;
    int gaCyWin = 0;
};
