// The header of every run-time object, with the fields and operations that
// the frame runner's loop uses so far. Objects are made and ended only by the
// run header; the kinds derive from this class.
#pragma once

#include <memory>

#include "Animations/CRAni.h"
#include "Movements/CRMvt.h"
#include "Objects/CRCom.h"
#include "Services/CArrayList.h"
#include "Sprites/CRSpr.h"

class CRun;
class CObjInfo;

class CObject {
public:
    CObject();
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // One step per game loop while hoCallRoutine is set.
    virtual void handle() {}
    // Brings the display item up to date after a change.
    virtual void modif() {}

    int hoNumber = 0;
    int hoOi = 0;
    int hoType = 0;
    int hoOEFlags = 0;
    CObjInfo* hoOiList = nullptr;
    CRun* hoAdRunHeader = nullptr;
    bool hoCallRoutine = true;
    // The objects this one collided with in this loop and in the previous.
    std::unique_ptr<CArrayList<CObject*>> hoBaseNoRepeat;
    std::unique_ptr<CArrayList<CObject*>> hoPrevNoRepeat;

    std::unique_ptr<CRCom> roc;
    std::unique_ptr<CRMvt> rom;
    std::unique_ptr<CRAni> roa;
    std::unique_ptr<CRSpr> ros;
};
