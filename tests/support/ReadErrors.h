#pragma once
// How a reader failed, as the tests of every reader ask it: the stream
// buffer's read error (thrown as its text) or the out-of-memory exception
// (thrown as a pointer).
#include "io/CorelException.h"
#include "io/RStreamBuffer.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

// The read error of the stream buffer (thrown as its text).
inline ::testing::AssertionResult RaisesReadError(const std::function<void()>& f) {
    try {
        f();
    } catch (const char* text) {
        if (std::strcmp(text, kFileReadException) == 0 || std::strcmp(text, kOutOfBounds) == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "threw the text \"" << text << "\"";
    } catch (CorelException* e) {
        delete e;
        return ::testing::AssertionFailure() << "threw CorelException instead of a read error";
    }
    return ::testing::AssertionFailure() << "threw nothing";
}

// The out-of-memory CorelException (thrown as a pointer).
inline ::testing::AssertionResult RaisesOutOfMemory(const std::function<void()>& f) {
    try {
        f();
    } catch (CorelException* e) {
        uint32_t code = e->code;
        delete e;
        if (code == kCorelOutOfMemory)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "CorelException with code " << code;
    } catch (const char* text) {
        return ::testing::AssertionFailure() << "threw the text \"" << text << "\"";
    }
    return ::testing::AssertionFailure() << "threw nothing";
}
