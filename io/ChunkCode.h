#pragma once
// The chunk vocabulary: every walker names a chunk by the code ChunkCode
// gives its four-character id.
#include <cstdint>

// The code of a 4-byte chunk id (compared case-sensitively, first match of
// the table order wins); kChunkUnknown for an id not in the table.
uint32_t ChunkCode(const uint8_t* id);
inline uint32_t ChunkCode(const char* id) {
    return ChunkCode(reinterpret_cast<const uint8_t*>(id));
}

constexpr uint32_t kChunkUnknown = 0x50000; // also the code of "stsh"
constexpr uint32_t kChunkLIST = 0x50001;
constexpr uint32_t kChunkGobj = 0x50002;
constexpr uint32_t kChunkLgob = 0x50003;
constexpr uint32_t kChunkPage = 0x50004;
constexpr uint32_t kChunkLayr = 0x50005;
constexpr uint32_t kChunkObj = 0x50006; // "obj "
constexpr uint32_t kChunkGrp = 0x50007; // "grp "
constexpr uint32_t kChunkLnkg = 0x50008;
constexpr uint32_t kChunkTrfl = 0x50009;
constexpr uint32_t kChunkLoda = 0x5000A;
constexpr uint32_t kChunkFlgs = 0x5000B;
constexpr uint32_t kChunkSpnd = 0x5000C;
constexpr uint32_t kChunkTrfd = 0x5000D;
constexpr uint32_t kChunkTxsm = 0x5000E;
constexpr uint32_t kChunkEnvd = 0x5000F;
constexpr uint32_t kChunkUsdn = 0x50010;
constexpr uint32_t kChunkDoc = 0x50011;  // "doc "
constexpr uint32_t kChunkStsh = 0x50000; // same as unknown
constexpr uint32_t kChunkMcfg = 0x50012;
constexpr uint32_t kChunkLnkt = 0x50013;
constexpr uint32_t kChunkFntt = 0x50014;
constexpr uint32_t kChunkArrt = 0x50015;
constexpr uint32_t kChunkBpft = 0x50016;
constexpr uint32_t kChunkVect = 0x50017;
constexpr uint32_t kChunkFilt = 0x50018;
constexpr uint32_t kChunkOtlt = 0x50019;
constexpr uint32_t kChunkStlt = 0x5001A;
constexpr uint32_t kChunkUil = 0x5001B; // "uil "
constexpr uint32_t kChunkFont = 0x5001C;
constexpr uint32_t kChunkArrw = 0x5001D;
constexpr uint32_t kChunkBmpf = 0x5001E;
constexpr uint32_t kChunkBmp = 0x5001F; // "bmp "
constexpr uint32_t kChunkFill = 0x50020;
constexpr uint32_t kChunkFilc = 0x50021;
constexpr uint32_t kChunkOutl = 0x50022;
constexpr uint32_t kChunkFild = 0x50023;
constexpr uint32_t kChunkStyl = 0x50024;
constexpr uint32_t kChunkStyd = 0x50025;
constexpr uint32_t kChunkBmpt = 0x50026;
constexpr uint32_t kChunkFmts = 0x50027;
constexpr uint32_t kChunkFmtd = 0x50028;
constexpr uint32_t kChunkCmpr = 0x50029;
constexpr uint32_t kChunkGuid = 0x50030;
constexpr uint32_t kChunkClpt = 0x50031;
constexpr uint32_t kChunkOlel = 0x50032;
constexpr uint32_t kChunkCmx1 = 0x50033;
constexpr uint32_t kChunkTxtj = 0x50034;
constexpr uint32_t kChunkUidr = 0x50035;
