// The counter (kind 7): one number that event lines set, add to, subtract
// from and compare, clamped to its bounds at every change. It is an
// integer until a real operand reaches it. Beside digits and text it draws
// a vertical or horizontal bar, or one image of a list chosen by value.
#pragma once

#include <cstdint>
#include <memory>

#include "Objects/CValueDisplay.h"

namespace host {
class Shape;
}

class CCounter : public CValueDisplay {
public:
    CCounter();
    ~CCounter() override;

    void init(CObjectCommon* common, CCreateObjectInfo* cob) override;

    void cpt_Change(CValue& value);
    void cpt_ToFloat(CValue& value);
    void cpt_Add(CValue& value);
    void cpt_Sub(CValue& value);
    // The counter's own value; callers copy it before use.
    CValue& cpt_GetValue() { return rsValue; }
    void cpt_SetMin(CValue& value);
    void cpt_SetMax(CValue& value);
    CValue cpt_GetMin() const;
    CValue cpt_GetMax() const;
    void cpt_SetColor1(int rgb);
    void cpt_SetColor2(int rgb);
    int cpt_GetColor1() const { return rsColor1; }
    int cpt_GetColor2() const { return rsColor2; }

    int32_t rsMini = 0;
    int32_t rsMaxi = 0;
    double rsMiniDouble = 0;
    double rsMaxiDouble = 0;
    int rsColor2 = 0;
    // The image position or the bar length last computed.
    int rsOldFrame = 0;
    std::unique_ptr<host::Shape> shape;

protected:
    bool buildOwn() override;
    bool moveOwn() override;
    bool createOwn(int index) override;
    bool removeOwn(int* index) override;

private:
    bool isBar() const;
    void buildBar();
    void buildImage();
    // Marks the display for a rebuild at the next redraw.
    void changed();
};
