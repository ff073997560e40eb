/*
 * Flattens an element tree into one run of bytes and rebuilds it. Pack writes id, type address,
 * fields, numbers, texts and then children, each list behind a 32-bit count, and recurses into
 * children with the same layout. Reader walks the bytes once in that order with a single moving
 * pointer, so a change to one side needs the same change to the other.
 */
#include "convert/svg/model/SvgElementPack.h"

#include <cstring>

namespace convert {

namespace {
template <typename T> void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void PutText(std::string& out, const std::string& s) {
    Put(out, uint32_t(s.size()));
    out += s;
}

// Packs are read back by the process that made them, never by another: the
// type names, each one shared copy for the process's life, go in as their
// addresses.
void Pack(const SvgElement& e, std::string& out) {
    Put(out, e.id);
    Put(out, e.type);
    Put(out, uint32_t(e.fields.size()));
    for (const SvgField& f : e.fields) {
        Put(out, f.property);
        Put(out, f.kind);
        Put(out, f.count);
        // The integer stands for the whole union: its eight bytes carry a number or a position in
        // the lists equally well.
        Put(out, f.integer);
    }
    Put(out, uint32_t(e.numbers.size()));
    out.append(reinterpret_cast<const char*>(e.numbers.data()), e.numbers.size() * sizeof(double));
    Put(out, uint32_t(e.texts.size()));
    for (const std::string& t : e.texts)
        PutText(out, t);
    Put(out, uint32_t(e.children.size()));
    for (const SvgElement& c : e.children)
        Pack(c, out);
}

class Reader {
  public:
    explicit Reader(const char* p) : p_(p) {}
    template <typename T> T Get() {
        T v;
        // Copied rather than cast, because texts of any length leave later values unaligned.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    std::string Text() {
        uint32_t n = Get<uint32_t>();
        std::string s(p_, n);
        p_ += n;
        return s;
    }
    SvgElement Element() {
        SvgElement e;
        Fill(e);
        return e;
    }

  private:
    void Fill(SvgElement& e) {
        e.id = Get<uint64_t>();
        e.type = Get<const SvgTypeInfo*>();
        e.fields.resize(Get<uint32_t>());
        for (SvgField& f : e.fields) {
            f.property = Get<SvgProperty>();
            f.kind = Get<SvgKind>();
            f.count = Get<uint32_t>();
            f.integer = Get<int64_t>();
        }
        e.numbers.resize(Get<uint32_t>());
        if (!e.numbers.empty()) // an empty vector's data() may be null
            std::memcpy(e.numbers.data(), p_, e.numbers.size() * sizeof(double));
        p_ += e.numbers.size() * sizeof(double);
        e.texts.resize(Get<uint32_t>());
        for (std::string& t : e.texts)
            t = Text();
        uint32_t children = Get<uint32_t>();
        // With the room reserved first, finished siblings are not moved as more children are
        // added.
        e.children.reserve(children);
        for (uint32_t i = 0; i < children; ++i)
            Fill(e.children.emplace_back());
    }

    const char* p_;
};
} // namespace

void SvgPack(const SvgElement& element, std::string& out) {
    Pack(element, out);
}

SvgElement SvgUnpack(const char* data, std::pmr::memory_resource* memory) {
    if (!memory)
        return Reader(data).Element();
    // Lists remember their memory, so the element may outlive this scope but not the memory
    // itself.
    SvgMemoryScope scope(memory);
    return Reader(data).Element();
}

const SvgTypeInfo* SvgPackedType(const char* data) {
    const SvgTypeInfo* type;
    // The type lies right behind the 64-bit id, as Pack writes it.
    std::memcpy(&type, data + sizeof(uint64_t), sizeof type);
    return type;
}

} // namespace convert
