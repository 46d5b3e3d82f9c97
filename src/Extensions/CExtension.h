// The object kind of extension objects (kinds 32 and above): it owns one
// run-time extension and passes the frame runner's calls on to it. Only the
// calls of the input road exist so far.
#pragma once

#include <memory>

#include "Extensions/CRunExtension.h"
#include "Objects/CObject.h"

class CExtension : public CObject {
public:
    explicit CExtension(std::unique_ptr<CRunExtension> ext);

    void click();
    void doubleClick();
    void setFocus(bool focus);

    std::unique_ptr<CRunExtension> ext;
};
