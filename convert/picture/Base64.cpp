/*
 * Encodes bytes as padded base64: PutBase64 fills a buffer its caller has sized, and the string
 * forms grow a string by the exact length and call it.
 */
#include "convert/picture/Base64.h"

namespace convert {

char* PutBase64(char* out, const uint8_t* data, size_t size) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const uint8_t* const stop = data + size;
    for (; stop - data >= 3; data += 3) {
        const uint32_t v = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | uint32_t(data[2]);
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = kAlphabet[(v >> 6) & 63];
        out[3] = kAlphabet[v & 63];
        out += 4;
    }
    // One or two bytes remain: the single byte 0x4D gives v = 0x4D0000 and "TQ==", while two bytes
    // give three characters and one '='.
    if (data < stop) {
        const bool two = stop - data == 2;
        uint32_t v = uint32_t(data[0]) << 16;
        if (two)
            v |= uint32_t(data[1]) << 8;
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = two ? kAlphabet[(v >> 6) & 63] : '=';
        out[3] = '=';
        out += 4;
    }
    return out;
}

void AppendBase64(std::string& out, const void* data, size_t size) {
    const size_t at = out.size();
    // Rounds up to whole groups: 4 bytes take (4 + 2) / 3 * 4 = 8 characters.
    out.resize(at + (size + 2) / 3 * 4);
    PutBase64(out.data() + at, static_cast<const uint8_t*>(data), size);
}

std::string EncodeBase64(const std::string& bytes) {
    std::string out;
    AppendBase64(out, bytes.data(), bytes.size());
    return out;
}

} // namespace convert
