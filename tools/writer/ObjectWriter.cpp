/*
 * Builds an object record as a fixed 62-byte head followed by the optional blocks. The head is
 * written first with its block offsets at 0; each block present is then appended and its offset
 * patched in, so an absent block keeps 0. Offsets inside a block count from that block's own
 * start, not from the record's. A description that does not fit raises an exception, and no
 * partial record is returned.
 */
#include "writer/ObjectWriter.h"

#include <algorithm>
#include <stdexcept>

#include "writer/ByteWriter.h"

namespace writer {

namespace {

// Offset of a block from the record's start, as a 16-bit field holds it.
int offset16(size_t at) {
    // Cut to 16 bits, an offset of 65540 would read as 4.
    if (at > 0xFFFF) throw std::invalid_argument("object record: a block lies beyond 16-bit offsets");
    return static_cast<int>(at);
}

// A count, a directory of 16 bytes per movement, the records, then the module names. A directory
// entry holds name offset, identifier, record offset and record size; the first two stay 0 except
// for type 14. With two movements the first record starts at 4 + 32 = 36.
void writeMovements(ByteWriter& out, const std::vector<MovementDesc>& movements) {
    const bool unicode = out.unicode();
    const size_t block = out.size();
    out.i32(static_cast<int64_t>(movements.size()));
    const size_t directory = out.size();
    out.zeros(16 * movements.size());
    for (size_t i = 0; i < movements.size(); ++i) {
        const MovementDesc& m = movements[i];
        const size_t record = out.size();
        out.u16(m.control);
        out.u16(m.type);
        out.u8(m.moveAtStart);
        out.u8(m.options);
        out.u16(0);
        out.i32(m.dirAtStart);
        // Ready-made data wins; params and steps are then not looked at.
        if (!m.data.empty())
            out.raw(m.data);
        else
            out.raw(movementData(m.type, m.params, m.steps, unicode));
        out.patchI32(directory + 16 * i + 8, static_cast<int64_t>(record - block));
        out.patchI32(directory + 16 * i + 12, static_cast<int64_t>(out.size() - record));
    }
    // Plug-in module names after the records.
    for (size_t i = 0; i < movements.size(); ++i) {
        const MovementDesc& m = movements[i];
        if (m.type != 14) continue;
        out.patchI32(directory + 16 * i, static_cast<int64_t>(out.size() - block));
        out.patchI32(directory + 16 * i + 4, m.mvtID);
        out.string(m.moduleName);
    }
}

// The table is indexed by id, not by position in the list. Ids 0 and 3 give a count of 4, leave
// slots 1 and 2 at 0 and put the first animation at 4 + 8 = 12.
void writeAnimations(ByteWriter& out, const std::vector<AnimationDesc>& animations) {
    int count = 0;
    for (const auto& a : animations)
        count = std::max(count, a.id + 1);
    const size_t block = out.size();
    out.u16(0);
    out.u16(count);
    const size_t table = out.size();
    out.zeros(2 * static_cast<size_t>(count));
    for (const auto& a : animations) {
        // Must precede the cast to size_t, which would make a negative id a huge table position.
        if (a.id < 0) throw std::invalid_argument("object record: a negative animation id");
        const size_t anim = out.size();
        out.patchU16(table + 2 * static_cast<size_t>(a.id), offset16(anim - block));
        out.zeros(64);
        for (const auto& d : a.directions) {
            if (d.dir < 0 || d.dir > 31)
                throw std::invalid_argument("object record: direction outside 0 to 31");
            // Counted from the animation's start, so the first direction given lies at 64, just
            // past the 32 slots. Directions not given keep 0.
            out.patchU16(anim + 2 * static_cast<size_t>(d.dir), offset16(out.size() - anim));
            out.u8(d.minSpeed);
            out.u8(d.maxSpeed);
            out.u16(d.repeat);
            out.u16(d.repeatFrame);
            out.u16(static_cast<int>(d.frames.size()));
            for (int frame : d.frames)
                out.u16(frame);
        }
    }
}

void writeTexts(ByteWriter& out, const TextBlockDesc& t) {
    const size_t block = out.size();
    out.zeros(4);
    out.i32(t.width);
    out.i32(t.height);
    out.i32(static_cast<int64_t>(t.paragraphs.size()));
    const size_t offsets = out.size();
    out.zeros(4 * t.paragraphs.size());
    for (size_t i = 0; i < t.paragraphs.size(); ++i) {
        const ParagraphDesc& p = t.paragraphs[i];
        // The first paragraph follows 16 bytes of head and the offset table: with two paragraphs
        // it lies at 24.
        out.patchI32(offsets + 4 * i, static_cast<int64_t>(out.size() - block));
        out.s16(p.font);
        out.u16(p.flags);
        out.color(p.colour);
        out.string(p.text);
    }
}

void writeDisplay(ByteWriter& out, const CounterDisplayDesc& d) {
    out.zeros(4);
    out.i32(d.width);
    out.i32(d.height);
    out.u16(d.player);
    out.u16(d.displayType);
    out.u16(d.displayFlags);
    out.u16(d.font);
    // Type 4 is taken here, so the range test below meets only 2, 3 and 5.
    if (d.displayType == 1 || d.displayType == 4) {
        out.u16(static_cast<int>(d.images.size()));
        for (int image : d.images)
            out.u16(image);
    } else if (d.displayType >= 2 && d.displayType <= 5) {
        out.u16(d.borderSize);
        out.color(d.borderColour);
        out.u16(d.shape);
        out.u16(d.fillType);
        // A line ends with its flags whatever the fill type; otherwise a solid fill adds one
        // colour, a gradient two and its flags.
        if (d.shape == 1) {
            out.u16(d.lineFlags);
        } else if (d.fillType == 1 || d.fillType == 2) {
            out.color(d.colour1);
            if (d.fillType == 2) {
                out.color(d.colour2);
                out.i32(d.gradientFlags);
            }
        }
    }
}

} // namespace

std::vector<uint8_t> objectCommonRecord(const ObjectCommonDesc& desc, bool unicode) {
    if (desc.qualifiers.size() > 8) throw std::invalid_argument("object record: at most 8 qualifiers");
    ByteWriter out(unicode);
    out.zeros(6);
    out.u16(0); // extension block
    out.zeros(2);
    out.u16(0); // counter block
    out.u16(0); // the kind's own block
    out.u16(0); // animations block
    out.i32(desc.oeFlags);
    // All eight slots are written, since the fields after them are patched at fixed positions.
    for (size_t q = 0; q < 8; ++q)
        out.s16(q < desc.qualifiers.size() ? desc.qualifiers[q] : -1);
    out.u16(0); // movements block
    out.u16(0); // values block
    out.u16(0); // strings block
    out.u16(desc.flags2);
    out.u16(desc.oePrefs);
    out.i32(desc.identifier);
    out.color(desc.backColour);
    out.i32(0); // fade-in block
    out.i32(0); // fade-out block

    // The patch positions are literal byte counts of the head above: 36 is 20 bytes before the
    // qualifiers plus 16 for them. Adding or resizing a head field means changing these numbers
    // too.
    if (!desc.movements.empty()) {
        out.patchU16(36, offset16(out.size()));
        writeMovements(out, desc.movements);
    }
    // A list that is set but empty still gets a block, with count 0.
    if (desc.values) {
        out.patchU16(38, offset16(out.size()));
        out.u16(static_cast<int>(desc.values->size()));
        for (int32_t v : *desc.values)
            out.i32(v);
    }
    if (desc.strings) {
        out.patchU16(40, offset16(out.size()));
        out.u16(static_cast<int>(desc.strings->size()));
        for (const auto& s : *desc.strings)
            out.string(s);
    }
    if (!desc.animations.empty()) {
        out.patchU16(14, offset16(out.size()));
        writeAnimations(out, desc.animations);
    }
    if (desc.extension) {
        out.patchU16(6, offset16(out.size()));
        // The size counts the five 32-bit fields, itself included: 4 bytes of data give 24.
        out.i32(static_cast<int64_t>(20 + desc.extension->data.size()));
        out.i32(0);
        out.i32(desc.extension->version);
        out.i32(desc.extension->id);
        out.i32(desc.extension->privateValue);
        out.raw(desc.extension->data);
    }
    if (desc.counter) {
        out.patchU16(10, offset16(out.size()));
        out.zeros(2);
        out.i32(desc.counter->initial);
        out.i32(desc.counter->minimum);
        out.i32(desc.counter->maximum);
    }
    // The three share the one offset at 12, so a second block would overwrite the first one's.
    if ((desc.texts ? 1 : 0) + (desc.display ? 1 : 0) + (desc.subApplication ? 1 : 0) > 1)
        throw std::invalid_argument("object record: one block of its own, a text, display or sub-application block");
    if (desc.texts) {
        out.patchU16(12, offset16(out.size()));
        writeTexts(out, *desc.texts);
    }
    if (desc.display) {
        out.patchU16(12, offset16(out.size()));
        writeDisplay(out, *desc.display);
    }
    if (desc.subApplication) {
        out.patchU16(12, offset16(out.size()));
        writeSubApplication(out, *desc.subApplication);
    }
    if (desc.fadeIn) {
        // The fade offsets are 32 bits wide, so the 16-bit limit does not apply to them.
        out.patchI32(54, static_cast<int64_t>(out.size()));
        out.zeros(8);
        out.i32(*desc.fadeIn);
    }
    if (desc.fadeOut) {
        out.patchI32(58, static_cast<int64_t>(out.size()));
        out.zeros(8);
        out.i32(*desc.fadeOut);
    }
    return out.take();
}

} // namespace writer
