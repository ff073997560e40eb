#include "records/Color.h"

#include "io/ByteView.h"
#include "records/RecordReading.h"
#include "records/StructReader.h"

#include <utility>

Color::Color(const uint8_t* structure) {
    const io::ByteView b(structure, kColorStructureSize);
    colorModel = b.U32At(0);
    // Bytes 4 to 7 are reserved and carry nothing.
    for (int i = 0; i < 4; ++i)
        components[i] = b.U8At(8 + i);
    NormalizeColor(this);
}

Color::~Color() = default;

void NormalizeColor(Color* color) {
    uint8_t* c = color->components;
    switch (color->colorModel) {
    case 0x50003:
    case 0x50011:
    case 0xD0011:
    case 0x5050011:
        // CMYK stored on 0..255, held in percent.
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<uint8_t>(c[i] * 100 / 255);
        break;
    case 0x50004:
        // Stored as cyan, magenta, yellow; held as blue, green, red.
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<uint8_t>(255 - c[i]);
        std::swap(c[0], c[2]);
        break;
    case 0x50006:
        // Lightness and saturation stand the other way round to 0x50007.
        std::swap(c[2], c[3]);
        break;
    case 0x50009:
        // A grey level: the same value for blue, green and red.
        c[1] = c[0];
        c[2] = c[0];
        break;
    case 0x5000C:
    case 0xD000C:
        // a and b are stored signed; held with an offset of 128.
        c[1] = static_cast<uint8_t>(c[1] + 128);
        c[2] = static_cast<uint8_t>(c[2] + 128);
        break;
    default:
        break;
    }
}

ColorSpace ColorSpaceOf(uint32_t colorModel) {
    switch (colorModel) {
    case 0x10002:
    case 0x20002:
    case 0x50002:
    case 0x50014:
    case 0x80002:
    case 0xA0002:
    case 0xB0002:
    case 0x50003:
    case 0x50011:
    case 0xD0011:
    case 0x5050011:
        return ColorSpace::kCmyk;
    case 0x50004:
    case 0x50005:
    case 0x50009:
    case 0x70005:
    case 0xE0005:
    case 0xF0005:
    case 0x100015:
    case 0x100016:
        return ColorSpace::kRgb;
    case 0x50006:
    case 0x50007:
        return ColorSpace::kHls;
    case 0x5000B:
        return ColorSpace::kYiq;
    case 0x5000C:
    case 0x50012:
    case 0xD000C:
    case 0xD0012:
        return ColorSpace::kLab;
    case 0x30001:
        return ColorSpace::kPantoneSpot;
    case 0xC000E:
        return ColorSpace::kPantoneHexachrome;
    default:
        return ColorSpace::kNone;
    }
}

int32_t Corel5StructReader::ReadColor(Color** out) {
    *out = nullptr;
    RStreamBuffer* stream = records::CurrentStreamBuffer();
    uint8_t structure[kColorStructureSize];
    records::ReadExactly(stream, structure, sizeof structure);
    *out = new Color(structure);
    return 1;
}
