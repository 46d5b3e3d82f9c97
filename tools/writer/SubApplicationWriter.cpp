#include "writer/SubApplicationWriter.h"

#include "writer/ByteWriter.h"

namespace writer {

const std::map<std::string, int> kSubApplicationOptions = {
    {"ZUBF_SHARE_GLOBALVALUES", 1},
    {"ZUBF_SHARE_LIVES", 2},
    {"ZUBF_SHARE_SCORES", 4},
    {"ZUBF_SHARE_WINATTRIB", 8},
    {"ZUBF_STRETCH", 16},
    {"ZUBF_POPUP", 32},
    {"ZUBF_CAPTION", 64},
    {"ZUBF_TOOLCAPTION", 128},
    {"ZUBF_BORDER", 256},
    {"ZUBF_WINRESIZE", 512},
    {"ZUBF_SYSMENU", 1024},
    {"ZUBF_DISABLECLOSE", 2048},
    {"ZUBF_MODAL", 4096},
    {"ZUBF_DIALOGFRAME", 8192},
    {"ZUBF_INTERNAL", 16384},
    {"ZUBF_HIDEONCLOSE", 32768},
    {"ZUBF_CUSTOMSIZE", 65536},
    {"ZUBF_INTERNALABOUTBOX", 131072},
    {"ZUBF_CLIPSIBLINGS", 262144},
    {"ZUBF_SHARE_PLAYERCTRLS", 524288},
    {"ZUBF_MDICHILD", 1048576},
    {"ZUBF_DOCKED", 2097152},
    {"ZUBF_DOCKED_TOP", 4194304},
    {"ZUBF_DOCKED_RIGHT", 8388608},
    {"ZUBF_DOCKED_BOTTOM", 12582912},
    {"ZUBF_REOPEN", 16777216},
    {"ZUBF_MDIRUNEVENIFNOTACTIVE", 33554432},
    {"ZUBF_HIDDENATSTART", 67108864},
};

void writeSubApplication(ByteWriter& out, const SubApplicationDesc& d) {
    out.zeros(4);
    out.i32(d.width);
    out.i32(d.height);
    out.u16(d.version);
    out.u16(d.startFrame);
    out.i32(d.options);
    out.zeros(8);
    out.string(d.name);
}

} // namespace writer
