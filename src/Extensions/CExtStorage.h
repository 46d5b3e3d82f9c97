// A record an extension keeps in the application's storage list so that it
// outlives the frame; an extension derives its own data from it.
#pragma once

class CExtStorage {
public:
    virtual ~CExtStorage() = default;

    int id = 0;
};
