/*
 * Turns the four raw bytes of a chunk id into its numeric code by a linear search of a constant
 * table, so that callers can compare integers instead of text.
 */
#include "io/ChunkCode.h"

#include <cstring>

namespace {

struct Entry {
    // Four id characters plus the terminating zero the string literal brings; the zero takes no
    // part in the comparison.
    char id[5];
    uint32_t code;
};

// Compared in this order, first match wins. "stsh" has the code of an
// unknown id on purpose: no walker treats it.
constexpr Entry kTable[] = {
    {"gobj", kChunkGobj}, {"lgob", kChunkLgob}, {"page", kChunkPage}, {"layr", kChunkLayr},
    {"obj ", kChunkObj},  {"grp ", kChunkGrp},  {"lnkg", kChunkLnkg}, {"trfl", kChunkTrfl},
    {"loda", kChunkLoda}, {"flgs", kChunkFlgs}, {"spnd", kChunkSpnd}, {"trfd", kChunkTrfd},
    {"txsm", kChunkTxsm}, {"LIST", kChunkLIST}, {"envd", kChunkEnvd}, {"usdn", kChunkUsdn},
    {"doc ", kChunkDoc},  {"stsh", kChunkStsh},

    {"mcfg", kChunkMcfg}, {"lnkt", kChunkLnkt}, {"fntt", kChunkFntt}, {"arrt", kChunkArrt},
    {"bpft", kChunkBpft}, {"vect", kChunkVect}, {"filt", kChunkFilt}, {"otlt", kChunkOtlt},
    {"stlt", kChunkStlt}, {"uil ", kChunkUil},  {"font", kChunkFont}, {"arrw", kChunkArrw},
    {"bmpf", kChunkBmpf}, {"bmp ", kChunkBmp},

    {"fill", kChunkFill}, {"filc", kChunkFilc}, {"outl", kChunkOutl}, {"fild", kChunkFild},
    {"styl", kChunkStyl}, {"styd", kChunkStyd}, {"bmpt", kChunkBmpt}, {"fmts", kChunkFmts},
    {"fmtd", kChunkFmtd}, {"cmpr", kChunkCmpr}, {"guid", kChunkGuid}, {"clpt", kChunkClpt},
    {"olel", kChunkOlel}, {"cmx1", kChunkCmx1}, {"txtj", kChunkTxtj}, {"uidr", kChunkUidr},
};

} // namespace

// The caller must have four readable bytes at `id`; no terminator is needed, so ReadHeader can
// pass its bare 4-byte buffer.
uint32_t ChunkCode(const uint8_t* id) {
    // The padding space counts: "obj " gives kChunkObj, while "obj" followed by a zero byte
    // matches no entry.
    for (const Entry& e : kTable)
        if (std::memcmp(id, e.id, 4) == 0)
            return e.code;
    // An unknown id is no error here: ReadHeader stores this code, and the walk can still step
    // over the chunk by its size.
    return kChunkUnknown;
}
