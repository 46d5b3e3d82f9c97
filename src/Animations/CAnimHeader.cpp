/*
 * Loads the animations a block defines, then points every id it leaves out at one of them. The
 * private vector owns the animations and ahAnims only borrows from it, so several ids can share
 * one object. Substitution needs a second pass because a substitute may have a higher id than the
 * hole it fills. Enumeration walks the owners, so a shared animation is visited once.
 */
#include "Animations/CAnimHeader.h"

#include <algorithm>

#include "Services/CFile.h"
#include "Services/DataError.h"
#include "Services/RecordBounds.h"

// The row is the missing id: without STOP, load tries APPEAR, WALK, then RUN. The four empty rows
// are never consulted, as load stops using the table at id 12.
const std::array<std::array<int, 4>, 16> CAnimHeader::tableApprox{{
    {CAnim::ANIMID_APPEAR, CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_RUN, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_WALK, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_STOP, CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_STOP, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_STOP, CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_STOP, CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_STOP, CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_STOP, CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP},
    {CAnim::ANIMID_STOP, CAnim::ANIMID_WALK, CAnim::ANIMID_RUN, CAnim::ANIMID_STOP},
    {},
    {},
    {},
    {},
}};

void CAnimHeader::load(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, 4, "animation block");
    file.skipBytes(2);
    ahAnimMax = file.readAShort();
    records::checkCount(file, ahAnimMax, 2, end, "animation");
    std::vector<int> offsets(static_cast<size_t>(ahAnimMax));
    for (int& offset : offsets)
        offset = file.readAShort();
    // One budget serves all animations of the block, so their reads together are limited to its
    // length.
    records::ReadBudget budget(end - start, "animation block");

    owned_.clear();
    owned_.resize(static_cast<size_t>(ahAnimMax));
    ahAnims.assign(static_cast<size_t>(ahAnimMax), nullptr);
    ahAnimExists.assign(static_cast<size_t>(ahAnimMax), 0);
    for (int id = 0; id < ahAnimMax; ++id) {
        // Offset 0 marks an id left out; its owner stays null and its flag 0.
        if (offsets[id] == 0) continue;
        // Offsets count from the block's first byte, before the two skipped ones.
        file.seek(start + static_cast<size_t>(offsets[id]));
        records::need(file, end, CAnim::RECORD_SIZE, "animation");
        owned_[id] = std::make_unique<CAnim>();
        owned_[id]->load(file, end, budget);
        ahAnimExists[id] = 1;
    }

    int lowest = -1;
    for (int id = 0; id < ahAnimMax && lowest < 0; ++id)
        if (ahAnimExists[id] != 0) lowest = id;
    // The range test matters because the table can name ids past a short block: with two entries,
    // APPEAR (3) counts as undefined.
    auto defined = [&](int id) { return id < ahAnimMax && ahAnimExists[id] != 0; };
    for (int id = 0; id < ahAnimMax; ++id) {
        if (defined(id)) {
            owned_[id]->approximate(id);
            ahAnims[id] = owned_[id].get();
            continue;
        }
        // With nothing defined, every entry stays null and users must test for it.
        if (lowest < 0) continue;
        int substitute = lowest;
        if (id < 12) {
            for (int candidate : tableApprox[id]) {
                if (defined(candidate)) {
                    substitute = candidate;
                    break;
                }
            }
        }
        ahAnims[id] = owned_[substitute].get();
    }
}

void CAnimHeader::enumElements(IEnum* images) {
    for (auto& anim : owned_)
        if (anim) anim->enumElements(images);
}
