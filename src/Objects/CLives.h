// The lives object (kind 6): one player's lives as digit images, as a
// right-aligned text, or as one image repeated once per life in rows
// inside the box. It follows the application's lives table every loop.
#pragma once

#include <vector>

#include "Objects/CValueDisplay.h"

class CLives : public CValueDisplay {
public:
    // The image-row display draws at most this many images.
    static constexpr int MAX_IMAGES = 99;

    void init(CObjectCommon* common, CCreateObjectInfo* cob) override;
    void handle() override;

    int rsPlayer = 0;
    // Image rows: item k's top edge below the object's y.
    std::vector<int> deltaY;

protected:
    bool keepsTextWhenHidden() const override { return true; }
    bool buildOwn() override;
    bool moveOwn() override;
    bool createOwn(int index) override;
    bool removeOwn(int* index) override;
};
