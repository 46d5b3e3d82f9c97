/*
 * Builds a parameter object from its record. create reads the header, makeParam picks the class by
 * code from a table of maker functions, and the object's own load reads the body within the
 * record's bounds.
 */
#include "Params/CParam.h"

#include <array>
#include <initializer_list>

#include "Params/PARAM_2SHORTS.h"
#include "Params/PARAM_CMPTIME.h"
#include "Params/PARAM_COLOUR.h"
#include "Params/PARAM_CREATE.h"
#include "Params/PARAM_EVERY.h"
#include "Params/PARAM_EXPRESSION.h"
#include "Params/PARAM_EXTENSION.h"
#include "Params/PARAM_GROUP.h"
#include "Params/PARAM_GROUPOINTER.h"
#include "Params/PARAM_INT.h"
#include "Params/PARAM_KEY.h"
#include "Params/PARAM_OBJECT.h"
#include "Params/PARAM_POSITION.h"
#include "Params/PARAM_SAMPLE.h"
#include "Params/PARAM_SHOOT.h"
#include "Params/PARAM_SHORT.h"
#include "Params/PARAM_STRING.h"
#include "Params/PARAM_TIME.h"
#include "Params/PARAM_ZONE.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

namespace {

constexpr size_t PARAM_HEAD = 4;
constexpr int NUMBEROF_PARAM_CODES = 68; // codes 0 to 67; none above has a class

using Maker = std::unique_ptr<CParam> (*)();

// Gives each class a plain function of the same signature, so that the table can hold them all.
template <class T> std::unique_ptr<CParam> make() {
    return std::make_unique<T>();
}

std::unique_ptr<CParam> makeParam(int code) {
    // Built once, on the first call. Codes not listed stay null, such as 8 or 20. The index is not
    // checked here, so a listed code must be below NUMBEROF_PARAM_CODES.
    static const auto table = [] {
        std::array<Maker, NUMBEROF_PARAM_CODES> t{};
        auto set = [&t](Maker m, std::initializer_list<int> codes) {
            for (int c : codes)
                t[c] = m;
        };
        set(make<PARAM_OBJECT>, {1});
        set(make<PARAM_TIME>, {2});
        set(make<PARAM_SHORT>, {3, 4, 10, 11, 12, 17, 26, 31, 32, 37, 43, 49, 50, 57, 58, 60, 61, 67});
        set(make<PARAM_INT>, {5, 25, 29, 34, 48, 56});
        set(make<PARAM_SAMPLE>, {6, 35, 36});
        set(make<PARAM_CREATE>, {9, 21});
        set(make<PARAM_EVERY>, {13});
        set(make<PARAM_KEY>, {14, 44});
        set(make<PARAM_EXPRESSION>, {15, 22, 23, 27, 28, 45, 46, 52, 53, 54, 59, 62});
        set(make<PARAM_POSITION>, {16});
        set(make<PARAM_SHOOT>, {18});
        set(make<PARAM_ZONE>, {19});
        set(make<PARAM_COLOUR>, {24});
        set(make<PARAM_GROUP>, {38});
        set(make<PARAM_GROUPOINTER>, {39});
        set(make<PARAM_STRING>, {40, 41, 63, 64});
        set(make<PARAM_CMPTIME>, {42});
        set(make<PARAM_2SHORTS>, {47, 51});
        set(make<PARAM_EXTENSION>, {55});
        return t;
    }();
    // The code comes from the file and may be out of range: 100 is not looked up and gives a bare
    // CParam, as an unlisted code does.
    const Maker m = code >= 0 && code < NUMBEROF_PARAM_CODES ? table[code] : nullptr;
    return m ? m() : std::make_unique<CParam>();
}

} // namespace

std::unique_ptr<CParam> CParam::create(CFile& file, size_t end) {
    // Taken before the header is read, because the size counts the header too: a record of size 12
    // at 100 has its body from 104 to 112.
    const size_t start = file.getFilePointer();
    records::need(file, end, PARAM_HEAD, "parameter header");
    const int size = file.readAShort();
    const size_t recordEnd = records::recordEnd(start, size, PARAM_HEAD, end, "parameter");
    const int code = file.readAShort();
    auto param = makeParam(code);
    param->code = code;
    param->load(file, recordEnd);
    // Whatever load consumed, the reader ends at the record's end, so a body read in part or not
    // at all cannot shift the next record.
    file.seek(recordEnd);
    return param;
}

void CParam::load(CFile&, size_t) {}
