#pragma once
// How a record reader that fails says why: a damaged record gives the words
// for the warning of whoever leaves it out, the stream's read error none.
#include "records/RecordReading.h"
#include "support/ReadErrors.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

// A read error of either kind; *why is what the reader found damaged, empty
// for the stream's read error.
inline ::testing::AssertionResult FailsToRead(const std::function<void()>& f, std::string* why) {
    why->clear();
    return RaisesReadError([&] {
        try {
            f();
        } catch (const records::Damaged& damaged) {
            *why = damaged.why;
            ThrowReadError();
        }
    });
}

// A read error of either kind, whatever it says.
inline ::testing::AssertionResult FailsToRead(const std::function<void()>& f) {
    std::string why;
    return FailsToRead(f, &why);
}
