#pragma once
// The plug-in's bounded view of bytes in memory (base/ByteView.h): a field
// past the end of a record is the stream's read error, the same fault as a
// stream that ends early.
#include "base/ByteView.h"
#include "io/CorelException.h"

namespace io {

template <class Short> using BasicByteView = base::BasicByteView<Short>;

struct ReadErrorOnShort {
    [[noreturn]] static void Raise() { ThrowReadError(); }
};
using ByteView = BasicByteView<ReadErrorOnShort>;

} // namespace io
