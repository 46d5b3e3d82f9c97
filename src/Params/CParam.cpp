#include "Params/CParam.h"

#include "Events/RecordBounds.h"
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

namespace {

constexpr size_t PARAM_HEAD = 4;

std::unique_ptr<CParam> makeParam(int code) {
    switch (code) {
        case 1: return std::make_unique<PARAM_OBJECT>();
        case 2: return std::make_unique<PARAM_TIME>();
        case 3: case 4: case 10: case 11: case 12: case 17: case 26: case 31: case 32:
        case 37: case 43: case 49: case 50: case 57: case 58: case 60: case 61: case 67:
            return std::make_unique<PARAM_SHORT>();
        case 5: case 25: case 29: case 34: case 48: case 56: return std::make_unique<PARAM_INT>();
        case 6: case 35: case 36: return std::make_unique<PARAM_SAMPLE>();
        case 9: case 21: return std::make_unique<PARAM_CREATE>();
        case 13: return std::make_unique<PARAM_EVERY>();
        case 14: case 44: return std::make_unique<PARAM_KEY>();
        case 15: case 22: case 23: case 27: case 28: case 45: case 46: case 52: case 53:
        case 54: case 59: case 62:
            return std::make_unique<PARAM_EXPRESSION>();
        case 16: return std::make_unique<PARAM_POSITION>();
        case 18: return std::make_unique<PARAM_SHOOT>();
        case 19: return std::make_unique<PARAM_ZONE>();
        case 24: return std::make_unique<PARAM_COLOUR>();
        case 38: return std::make_unique<PARAM_GROUP>();
        case 39: return std::make_unique<PARAM_GROUPOINTER>();
        case 40: case 41: case 63: case 64: return std::make_unique<PARAM_STRING>();
        case 42: return std::make_unique<PARAM_CMPTIME>();
        case 47: case 51: return std::make_unique<PARAM_2SHORTS>();
        case 55: return std::make_unique<PARAM_EXTENSION>();
        default: return std::make_unique<CParam>();
    }
}

}  // namespace

std::unique_ptr<CParam> CParam::create(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, PARAM_HEAD, "parameter header");
    const int size = file.readAShort();
    const size_t recordEnd = records::recordEnd(start, size, PARAM_HEAD, end, "parameter");
    const int code = file.readAShort();
    auto param = makeParam(code);
    param->code = code;
    param->load(file, recordEnd);
    file.seek(recordEnd);
    return param;
}

void CParam::load(CFile&, size_t) {}
