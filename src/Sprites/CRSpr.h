// The sprite component of a displayed object (field ros): its display
// state (layer, z-order, ink effect, semi-transparency, visibility, fades,
// blinking, sleep) and when the object's display item is made, changed and
// removed. The item itself belongs to the object.
#pragma once

#include "Objects/RecordPool.h"

class CCreateObjectInfo;
class CObject;
class CObjectCommon;

class CRSpr : public PooledRecord {
public:
    // Bits of rsFlags.
    static constexpr int RSFLAG_HIDDEN = 1;
    static constexpr int RSFLAG_INACTIVE = 2;
    static constexpr int RSFLAG_SLEEPING = 4;
    static constexpr int RSFLAG_ROTATE_ANTIA = 16;
    static constexpr int RSFLAG_VISIBLE = 32;
    static constexpr int RSFLAG_RAMBO = 64;
    static constexpr int RSFLAG_COLBOX = 128;

    // Ink effects, shared with the application's display effect: the
    // operation in the low 12 bits, BOP_RGBAFILTER making the parameter a
    // 0xAARRGGBB tint.
    static constexpr int BOP_COPY = 0;
    static constexpr int BOP_BLEND = 1;
    static constexpr int BOP_INVERT = 2;
    static constexpr int BOP_XOR = 3;
    static constexpr int BOP_AND = 4;
    static constexpr int BOP_OR = 5;
    static constexpr int BOP_BLEND_REPLACETRANSP = 6;
    static constexpr int BOP_DWROP = 7;
    static constexpr int BOP_ANDNOT = 8;
    static constexpr int BOP_ADD = 9;
    static constexpr int BOP_MONO = 10;
    static constexpr int BOP_SUB = 11;
    static constexpr int BOP_BLEND_DONTREPLACECOLOR = 12;
    static constexpr int BOP_EFFECTEX = 13;
    static constexpr int BOP_MAX = 13;
    static constexpr int BOP_MASK = 0xFFF;
    static constexpr int BOP_RGBAFILTER = 0x1000;

    static constexpr int SPRTYPE_TRUESPRITE = 0;
    static constexpr int SPRTYPE_OWNERDRAW = 1;

    // First half of creation, before the object's own init.
    void init1(CObject* object, CObjectCommon* common, CCreateObjectInfo* cob);
    // Second half, after it: makes the display item.
    void init2(bool fadeIn);
    bool createSprite(bool fadeIn);
    // The per-loop step: a fade, or blinking, the movement and the zones.
    void handle();
    // Pushes the object's state to its display item, at window coordinates.
    void modifRoutine();
    // The same at level coordinates.
    void displayRoutine();
    void kill(bool fast);
    void obHide();
    // Shows the object unless its layer is hidden or being hidden.
    void obShow();
    void setColFlag(bool on);
    bool initFadeOut();
    void performFadeIn();
    void performFadeOut();
    // 0 opaque to 128 invisible; other values are ignored.
    void setSemiTransparency(int transparency);
    int getSemiTransparency() const { return rsTransparency; }
    void modifSpriteEffect(int effect, int effectParam);

    CObject* hoPtr = nullptr;
    int rsFlags = 0;
    int rsLayer = 0;
    // Index of the display item, kept while the item is removed.
    int rsZOrder = 0;
    int rsEffect = 0;
    int rsEffectParam = 0;
    int rsTransparency = 0;
    int rsSpriteType = SPRTYPE_TRUESPRITE;
    // Blinking interval in milliseconds, 0 not blinking.
    int rsBlink = 0;
    int rsBlinkCpt = 0;
};
