// A damaged record's words travel with its error, not beside it: what one
// read found wrong cannot be given to the warning of a later one.
#include "io/CorelException.h"
#include "records/RecordReading.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// What a handler around `read` hears, or "passed" when the error went on up.
template <class Read> std::string Heard(Read read) {
    try {
        try {
            read();
        } catch (...) {
            return "[" + records::WhatWasDamaged() + "]";
        }
    } catch (CorelException* e) {
        delete e;
        return "passed";
    }
    return "nothing";
}

TEST(Damage, HandlersHearWhatTheirOwnReadFound) {
    EXPECT_EQ(Heard([] { records::ThrowDamaged("point count 9 does not fit its record"); }),
              "[point count 9 does not fit its record]");
    EXPECT_EQ(Heard([] { ThrowReadError(); }), "[]");
    // A read that ends the stream after a damaged one that was dealt with
    // hears nothing of it.
    Heard([] { records::ThrowDamaged("its offset 2 goes backwards"); });
    EXPECT_EQ(Heard([] { ThrowReadError(); }), "[]");
    EXPECT_EQ(Heard([] { throw new CorelException(0); }), "passed");
}

TEST(Damage, TheHostHearsTheReadError) {
    try {
        records::AsReadError([]() -> int { records::ThrowDamaged("its offset 2 goes backwards"); });
        ADD_FAILURE() << "no error";
    } catch (const char* text) {
        EXPECT_STREQ(text, kFileReadException);
    }
    EXPECT_EQ(records::AsReadError([] { return 7; }), 7);
}

} // namespace
