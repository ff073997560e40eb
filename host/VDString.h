#pragma once
#include "host/VDTypes.h"

#include <string>

// An 8-bit host string with the writing script its bytes are in.
class VD_EXPORT IVDString {
  public:
    virtual ~IVDString();
    virtual const char* GetText() const = 0;
    virtual int32_t GetLength() const = 0;
    virtual int32_t GetWritingScript() const = 0;
    // Mode 1 drops trailing white space and control bytes (names read from
    // files are often padded); other modes leave the text alone.
    virtual void Truncate(int32_t mode) = 0;
    virtual IVDString* Clone() const = 0;
};

class VD_EXPORT CVDString : public IVDString {
  public:
    CVDString();
    CVDString(const char* text, int32_t writingScript = kVDWritingScriptDefault);
    CVDString(const char* bytes, size_t length, int32_t writingScript);
    ~CVDString() override;
    const char* GetText() const override;
    int32_t GetLength() const override;
    int32_t GetWritingScript() const override;
    void Truncate(int32_t mode) override;
    IVDString* Clone() const override;

  private:
    std::string text_;
    int32_t script_ = kVDWritingScriptDefault;
};

// Owning holder of one IVDString. Its members are inline so that every plug-in
// carries (and exports) its own copy of them.
class VD_EXPORT IVDStringPtr {
  public:
    IVDStringPtr() : p_(nullptr) {}
    explicit IVDStringPtr(IVDString* s) : p_(s) {}
    IVDStringPtr(const IVDStringPtr& other) : p_(other.p_ ? other.p_->Clone() : nullptr) {}
    IVDStringPtr& operator=(const IVDStringPtr& other) {
        if (this != &other) {
            IVDString* copy = other.p_ ? other.p_->Clone() : nullptr;
            delete p_;
            p_ = copy;
        }
        return *this;
    }
    ~IVDStringPtr() { delete p_; }

    IVDString* GetPtr() const { return p_; }
    IVDString* operator->() const { return p_; }
    IVDString& operator*() const { return *p_; }
    // Replaces the held string by a copy of s (or by nothing).
    void CopyString(const IVDString* s) {
        IVDString* copy = s ? s->Clone() : nullptr;
        delete p_;
        p_ = copy;
    }
    bool operator==(const IVDStringPtr& other) const {
        if (!p_ || !other.p_)
            return p_ == other.p_;
        const char* a = p_->GetText();
        const char* b = other.p_->GetText();
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }
    bool operator!=(const IVDStringPtr& other) const { return !(*this == other); }

  private:
    IVDString* p_;
};
