// The header of every run-time object: identity, position, image box, state
// bits, instance-chain links, up to five components, and the overridable
// operations through which the frame runner, the sprite component and the
// event program create, step, draw and end an object without knowing its
// kind. Objects are made and ended only by the run header.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Animations/CRAni.h"
#include "Movements/CRMvt.h"
#include "Objects/BoxField.h"
#include "Objects/CRCom.h"
#include "Values/CRVal.h"
#include "Objects/ObjectBox.h"
#include "Objects/ObjectRef.h"
#include "Objects/RecordPool.h"
#include "Objects/GridPlace.h"
#include "Services/CArrayList.h"
#include "Services/Prefetch.h"
#include "Sprites/CRSpr.h"

class CCreateObjectInfo;
class CMask;
class CObjInfo;
class CObjectCommon;
class CRun;

class CObject : public PooledRecord {
public:
    // Bits of hoFlags.
    static constexpr int HOF_DESTROYED = 1;
    static constexpr int HOF_TRUEEVENT = 2;
    static constexpr int HOF_REALSPRITE = 4;
    static constexpr int HOF_FADEIN = 8;
    static constexpr int HOF_FADEOUT = 16;
    static constexpr int HOF_OWNERDRAW = 32;
    static constexpr int HOF_NOCOLLISION = 8192;
    static constexpr int HOF_FLOAT = 16384;
    static constexpr int HOF_STRING = 32768;

    CObject();
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Display operations; the sprite component decides when they run.
    // Positions are those of the hot spot, relative to the window.

    // Index of the display item on its layer's sprite plane; -1 for none.
    virtual int getChildIndex() { return -1; }
    // Once, after the components exist and before the display is made.
    virtual void init(CObjectCommon* /*common*/, CCreateObjectInfo* /*cob*/) {}
    virtual void showSprite() {}
    virtual void setChildIndex(int /*index*/) {}
    // One step per game loop while hoCallRoutine is set.
    virtual void handle() {}
    virtual void modifSprite(int /*x*/, int /*y*/, int /*image*/, double /*scaleX*/, double /*scaleY*/,
                             double /*angle*/) {}
    virtual void addOwnerDrawSprite(int /*x*/, int /*y*/, int /*layer*/, bool /*quick*/, bool /*visible*/,
                                    int /*index*/) {}
    // After the components' own kill.
    virtual void kill(bool /*fast*/) {}
    virtual int getChildMaxIndex() { return 0; }
    // Applies an ink effect and answers its alpha, 0 to 1.
    virtual double setEffect(int /*effect*/, int /*effectParam*/) { return 0; }
    virtual void modifOwnerDrawSprite(int /*x*/, int /*y*/) {}
    // Brings the display item up to date after a change.
    virtual void modif() {}
    virtual void hideSprite() {}
    virtual void setHandCursor(bool /*on*/) {}
    // Removes the display item and answers the index it had.
    virtual int delSprite() { return 0; }
    // Draws the object at its level position.
    virtual void display() {}
    virtual void addSprite(int /*x*/, int /*y*/, int /*image*/, int /*layer*/, bool /*visible*/) {}
    // Displayed opacity, 0 to 1.
    virtual void setTransparency(double /*alpha*/) {}
    // A hint: brings into the cache the display item a step will write.
    virtual void prefetchDisplay() const {}

    // Negative factors leave their axis unchanged.
    void setScale(double scaleX, double scaleY);
    // Names the object also after its slot is reused.
    int fixedValue() const;
    // A field of the collision box, or the collision flag, changed: the run's
    // grid re-reads the object.
    void boxChanged();
    // The box with the hot spot at (x, y), its edges clamped to 32 bits.
    ObjectBox saturatedBoxAt(int x, int y) const;
    ObjectBox saturatedBox() const { return saturatedBoxAt(hoX, hoY); }
    // A hint: brings into the cache what a step reads of the record: its
    // fields up to the seldom read ones, and the first line's worth of the
    // fields a kind adds after it.
    [[gnu::always_inline]] void prefetchStepFields() const {
        const char* from = reinterpret_cast<const char*>(this);
        prefetchBytes(from, static_cast<size_t>(reinterpret_cast<const char*>(&hoCreationId) - from));
        prefetchBytes(from + sizeof(CObject), kCacheLine);
    }
    // A hint: brings into the cache what a walk along a chain reads (the
    // values, the links, the state bits and the position).
    [[gnu::always_inline]] void prefetchChainFields() const {
        const char* from = reinterpret_cast<const char*>(&rov);
        prefetchBytes(from, static_cast<size_t>(reinterpret_cast<const char*>(&hoY + 1) - from));
    }

    // What a game loop reads of every object comes first, so that it lies
    // in the record's first lines (the record starts a line): the step's
    // components, then what the walks along a definition's chain and the
    // event lines' tests read.
    CRun* hoAdRunHeader = nullptr;
    std::unique_ptr<CRCom> roc;
    std::unique_ptr<CRMvt> rom;
    std::unique_ptr<CRAni> roa;
    std::unique_ptr<CRSpr> ros;
    // The objects this one collided with in this loop and in the previous;
    // kept by slot and creation id, since they may die in between.
    std::unique_ptr<CArrayList<ObjectRef>> hoBaseNoRepeat;
    std::unique_ptr<CArrayList<ObjectRef>> hoPrevNoRepeat;
    std::unique_ptr<CRVal> rov;
    int hoNumber = 0;
    // Instance chain of the definition, newest first; bit 31 ends it.
    int hoNumNext = 0;
    int hoNextSelected = -1;
    int hoType = 0;
    int hoOEFlags = 0;
    bool hoCallRoutine = true;
    // The grid follows HOF_NOCOLLISION.
    OwnBoxField hoFlags{this};
    OwnBoxField hoX{this};
    OwnBoxField hoY{this};
    OwnBoxField hoImgXSpot{this};
    OwnBoxField hoImgYSpot{this};
    OwnBoxField hoImgWidth{this};
    OwnBoxField hoImgHeight{this};
    // Where the run's collision grid holds the object.
    GridPlace hoGridPlace;

    // Read seldom, from here on.
    int hoCreationId = 0;
    int hoOi = 0;
    int hoHFII = -1;
    int hoIdentifier = 0;
    CObjectCommon* hoCommon = nullptr;
    CObjInfo* hoOiList = nullptr;
    int hoLayer = 0;
    int hoCalculX = 0;
    int hoCalculY = 0;
    int hoImgXAP = 0;
    int hoImgYAP = 0;
    int hoLimitFlags = 0;
    int hoEvents = 0;
    int hoNumPrev = 0;
    // Rises with every insertion into a chain: a chain reads in falling order.
    uint64_t hoChainOrder = 0;
    int hoSelectedInOR = 0;
    int hoMark1 = 0;
    int hoMark2 = 0;
    std::optional<std::u16string> hoMT_NodeName;
};
