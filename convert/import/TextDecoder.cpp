#include "convert/import/TextDecoder.h"

#include <cerrno>
#include <iconv.h>

namespace convert {

namespace {
const char kReplacement[] = "\xEF\xBF\xBD";

// Latin-1 as a last resort when the system has no converter for charset.
std::string Latin1ToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
} // namespace

std::string DecodeToUtf8(const std::string& bytes, const char* charset) {
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return Latin1ToUtf8(bytes);
    std::string out;
    char buf[1024];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // An undefined byte (EILSEQ) or a cut sequence (EINVAL): mark it and
        // go on after it.
        out += kReplacement;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

bool IsKnownCharset(const char* charset) {
    iconv_t cd = iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

} // namespace convert
