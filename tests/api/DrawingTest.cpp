// What the library gives for a drawing: from a file or from memory, its
// pages, sizes, outputs, preview, model walk, warnings and errors.
#include "convert/ProgramRun.h"
#include "convert/api/Cdrconv.h"
#include "host/VDFile.h"
#include "support/DocumentBuilder.h"
#include "support/ExampleRecords.h"
#include "support/RiffBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {
using convert::ScratchDir;
using riff::Node;
using Json = nlohmann::ordered_json;

std::string Bytes(const riff::Built& built) {
    // Pointer and length are given because a drawing's bytes contain zeros, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(built.bytes.data()), built.bytes.size());
}

// Two letter pages with a rectangle each; a stored preview when asked.
std::string TwoPages(bool preview = false) {
    const int v = 7;
    docbuild::DocumentSpec d;
    d.version = v;
    d.pages = {{docbuild::Layer(v, {docbuild::Rect(v, 1)}, "One")},
               {docbuild::Layer(v, {docbuild::Rect(v, 2)}, "Two")}};
    if (preview)
        d.before.push_back(
            exrec::PreviewChunk(exrec::Picture::Filled(8, 5, [](int32_t x, int32_t y) {
                // With x up to 7 and y up to 4 the products reach 140 and 160, so they fit a byte
                // and each pixel has its own colour.
                return exrec::Rgb{uint8_t(x * 20), uint8_t(y * 40), 7};
            })));
    return Bytes(riff::Build(docbuild::Document(d)));
}

std::string Saved(const ScratchDir& dir, const std::string& name, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // caller can open the path.
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return dir / name;
}

size_t PdfPages(const std::string& pdf) {
    // The [^s] keeps the page tree's "/Type /Pages" out of the count. The search runs over the raw
    // bytes, so it finds page objects that are written uncompressed.
    std::regex page("/Type\\s*/Page[^s]");
    return size_t(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(Drawing, FromBytesIsTheDrawingOfTheFileAndLeavesNoCopy) {
    ScratchDir dir;
    std::string bytes = TwoPages();
    std::string path = Saved(dir, "two.cdr", bytes);
    cdrconv::Drawing file(path);
    // Given the bare file name, while the other drawing has a path inside the scratch directory;
    // the equal JSON further down shows that the directory does not enter it.
    cdrconv::Drawing memory = cdrconv::Drawing::FromBytes(bytes, {}, "two.cdr");
    // Asked here and again after the outputs, since a temporary copy could be left behind by
    // making the drawing or by drawing it.
    EXPECT_EQ(VDTempDirectory::List(), std::vector<std::string>());
    // Fatal, because the loop below asks for page 2 and a missing page throws.
    ASSERT_EQ(memory.PageCount(), 2u);
    EXPECT_EQ(file.PageCount(), 2u);
    for (size_t n = 1; n <= 2; ++n)
        EXPECT_EQ(memory.Svg(n), file.Svg(n)) << n;
    EXPECT_EQ(memory.Json(), file.Json()); // the name given is its source
    EXPECT_EQ(VDTempDirectory::List(), std::vector<std::string>());
    // Nothing of a drawing in memory depends on a file once it is made.
    cdrconv::Drawing moved = std::move(memory);
    // Page 2 was drawn before the move, so this also shows that what was drawn moves along.
    EXPECT_NE(moved.Svg(2).find("<svg"), std::string::npos);
}

TEST(Drawing, SaysPageSizesInPointsAndDrawsTheRangeAskedFor) {
    cdrconv::Drawing drawing = cdrconv::Drawing::FromBytes(TwoPages());
    cdrconv::Size size = drawing.PageSize(2);
    // A letter page is 8.5 by 11 inches; at 72 points to the inch that is 612 by 792.
    EXPECT_DOUBLE_EQ(size.width, 612);
    EXPECT_DOUBLE_EQ(size.height, 792);
    EXPECT_EQ(PdfPages(drawing.Pdf()), 2u);
    // Pages count from 1 and both ends of the range belong to it, so 2 to 2 is one page.
    EXPECT_EQ(PdfPages(drawing.Pdf(2, 2)), 1u);
    EXPECT_EQ(PdfPages(drawing.Pdf(1, 2)), 2u);
    std::string png = drawing.Png(1, {50, 0, "white"});
    // The PNG signature. It holds no zero byte, so comparing with a plain literal covers all
    // eight.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    struct Case {
        std::function<void()> call;
        // A regular expression, found anywhere in the message; hence the escaped parentheses in
        // the first case.
        const char* says;
    };
    for (const Case& bad : std::vector<Case>{
             {[&] { drawing.PageSize(3); }, "drawing: no page 3 \\(the drawing has 2\\)"},
             {[&] { drawing.Svg(0); }, "no page 0"},
             {[&] { drawing.Pdf(2, 1); }, "no pages 2 to 1"},
             {[&] { drawing.Pdf(1, 3); }, "no page 3"},
             {[&] {
                  drawing.Png(1, {10, 0, "plaid"});
              },
              "unknown colour \"plaid\""},
         }) {
        try {
            bad.call();
            // Reached only when the call did not throw. ADD_FAILURE records and goes on, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error: " << bad.says;
        } catch (const cdrconv::Error& e) {
            EXPECT_TRUE(std::regex_search(e.what(), std::regex(bad.says))) << e.what();
        }
    }
}

TEST(Drawing, DrawsAPageWhenFirstAskedForAndKeepsWhatItDrew) {
    ScratchDir dir;
    std::string bytes = TwoPages();
    cdrconv::Drawing whole = cdrconv::Drawing::FromBytes(bytes, {}, "two.cdr");
    whole.Warnings(); // every page drawn by one import
    // Asked for in either order, each page is the page of the drawing drawn whole.
    for (std::vector<size_t> order : {std::vector<size_t>{1, 2}, std::vector<size_t>{2, 1}}) {
        // A new drawing for each order, so that the second pass cannot profit from pages the first
        // one has kept.
        cdrconv::Drawing drawing(Saved(dir, "two.cdr", bytes));
        for (size_t n : order)
            EXPECT_EQ(drawing.Svg(n), whole.Svg(n)) << n;
        EXPECT_EQ(PdfPages(drawing.Pdf()), 2u);
    }
    // With the file gone, what was drawn is still there and what was not
    // cannot be: the first import drew page 2 alone, and counted the pages.
    std::string path = Saved(dir, "two.cdr", bytes);
    cdrconv::Drawing lazy(path);
    // Held by reference: the same address after the file is removed shows that Svg gave the kept
    // string, not an equal one drawn again.
    const std::string& second = lazy.Svg(2);
    EXPECT_EQ(lazy.PageCount(), 2u);
    std::filesystem::remove(path);
    EXPECT_EQ(&lazy.Svg(2), &second);
    EXPECT_EQ(lazy.PageSize(2).width, 612);
    EXPECT_EQ(PdfPages(lazy.Pdf(2, 2)), 1u);
    // Each of these calls needs page 1, either by number or because it covers the whole drawing.
    // The second round expects the same error, so a failed import must not pass for an empty
    // result afterwards.
    for (int again = 0; again < 2; ++again) // the failed import said again
        for (const std::function<void()>& call : std::vector<std::function<void()>>{
                 [&] { lazy.Svg(1); }, [&] { lazy.Warnings(); }, [&] { lazy.Pdf(); }}) {
            try {
                call();
                ADD_FAILURE() << "page 1 drawn from a file that is gone";
            } catch (const cdrconv::Error& e) {
                // A search backwards from position 0 can match only at the start, so 0 means that
                // the message begins with the path.
                EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
            }
        }
    // Six failed calls later, page 2 is still the one drawn at first.
    EXPECT_EQ(lazy.Svg(2), whole.Svg(2));
    // The count alone draws page 1, which is then there without the file.
    cdrconv::Drawing counted(Saved(dir, "two.cdr", bytes));
    EXPECT_EQ(counted.PageCount(), 2u);
    std::filesystem::remove(path);
    EXPECT_EQ(counted.Svg(1), whole.Svg(1));
    // A drawing of one page is drawn whole by its first import, warnings and all.
    const int v = 7;
    docbuild::DocumentSpec d;
    d.version = v;
    d.pages = {{docbuild::Layer(v, {docbuild::Rect(v, 1)}, "One")}};
    std::string one = Saved(dir, "one.cdr", Bytes(riff::Build(docbuild::Document(d))));
    cdrconv::Drawing single(one);
    EXPECT_NE(single.Svg(1).find("<svg"), std::string::npos);
    std::filesystem::remove(one);
    // The same call throws for the two-page drawing above, whose page 1 was never drawn; here page
    // 1 is all there is.
    EXPECT_NO_THROW(single.Warnings());
    EXPECT_EQ(PdfPages(single.Pdf()), 1u);
}

TEST(Drawing, GivesTheStoredPreviewOrNone) {
    std::string png = cdrconv::Drawing::FromBytes(TwoPages(true)).Thumbnail();
    // Fatal, so that an empty answer stops here: substr(16, 8) on it would throw.
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The width and height of the PNG's header are the preview's.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x08\0\0\0\x05", 8));
    // A drawing without a preview answers with an empty string, not with an error.
    EXPECT_EQ(cdrconv::Drawing::FromBytes(TwoPages()).Thumbnail(), "");
}

// The walk hands over what the JSON holds, typed, in the same order.
void ExpectSame(const cdrconv::Element& e, const Json& j) {
    // A failed ASSERT returns from this call only: the comparison of this element ends, and the
    // caller goes on with its siblings.
    ASSERT_EQ(e.id, j["id"].get<uint64_t>());
    EXPECT_EQ(e.type, j["type"]);
    EXPECT_EQ(e.klass, j["class"]);
    // The loop below indexes the element's properties by the JSON's count, so the two sizes must
    // agree first.
    ASSERT_EQ(e.properties.size(), j["properties"].size()) << e.type;
    size_t i = 0;
    // Pairing by position works because ordered_json keeps the keys as written; the default json
    // type would sort them.
    for (auto it = j["properties"].begin(); it != j["properties"].end(); ++it, ++i) {
        const cdrconv::Value& v = e.properties[i].second;
        EXPECT_EQ(e.properties[i].first, it.key());
        if (it->is_object()) {
            EXPECT_EQ(v.kind, cdrconv::Value::Kind::kRecord);
            // The first key of a record names its type and is itself counted among the fields.
            EXPECT_EQ(v.type, it->begin().key()) << it.key();
            EXPECT_EQ(v.fields.size(), it->size());
        } else if (it->is_string()) {
            EXPECT_EQ(v.kind, cdrconv::Value::Kind::kString);
            EXPECT_EQ(v.text, it->get<std::string>());
        }
    }
    ASSERT_EQ(e.children.size(), j["children"].size());
    for (size_t c = 0; c < e.children.size(); ++c)
        ExpectSame(e.children[c], j["children"][c]);
}

TEST(Drawing, WalksTheModelAsTheJsonHoldsIt) {
    cdrconv::Drawing drawing = cdrconv::Drawing::FromBytes(TwoPages());
    std::vector<cdrconv::ModelItem> items;
    drawing.Walk([&](const cdrconv::ModelItem& item) { items.push_back(item); });
    Json json = Json::parse(drawing.Json());
    // The json command holds back the marks made before the publication
    // until it has written it; the walk hands them over as they come.
    auto publication = std::find_if(items.begin(), items.end(), [](const cdrconv::ModelItem& i) {
        return i.kind == cdrconv::ModelItem::Kind::kPublication;
    });
    // Fatal, because with no publication the rotate below would step past the end of the list.
    ASSERT_NE(publication, items.end());
    for (auto it = items.begin(); it != publication; ++it)
        EXPECT_EQ(it->kind, cdrconv::ModelItem::Kind::kChunkBegin);
    // Brings the publication to the front and moves the marks before it one place back in their
    // order: begin, begin, publication becomes publication, begin, begin.
    std::rotate(items.begin(), publication, publication + 1);
    ExpectSame(items.front().element, json["publication"]);
    // The one item more is the publication, which the JSON keeps outside its elements; hence the i
    // - 1 below.
    ASSERT_EQ(items.size(), json["elements"].size() + 1);
    size_t rectangles = 0;
    for (size_t i = 1; i < items.size(); ++i) {
        const Json& j = json["elements"][i - 1];
        const cdrconv::ModelItem& item = items[i];
        if (j.contains("chunk")) {
            EXPECT_EQ(item.kind, j["chunk"] == "begin" ? cdrconv::ModelItem::Kind::kChunkBegin
                                                       : cdrconv::ModelItem::Kind::kChunkEnd);
        } else if (j.contains("referral")) {
            EXPECT_EQ(item.kind, cdrconv::ModelItem::Kind::kReferral);
            EXPECT_EQ(item.referral, j["referral"].get<uint64_t>());
        } else {
            EXPECT_EQ(item.kind, cdrconv::ModelItem::Kind::kElement);
            ExpectSame(item.element, j);
            // A std::function, because a lambda held by auto could not call itself by name, and
            // the rectangles may lie at any depth.
            std::function<void(const cdrconv::Element&)> count = [&](const cdrconv::Element& e) {
                if (e.type == "Rectangle") {
                    ++rectangles;
                    const cdrconv::Value* matrix = e.Property("TransformationMatrix");
                    // Leaves only the lambda, but in time to keep a null matrix from being read.
                    ASSERT_NE(matrix, nullptr);
                    EXPECT_EQ(matrix->type, "matrix");
                    EXPECT_EQ(matrix->Main().items.size(), 6u);
                }
                for (const cdrconv::Element& c : e.children)
                    count(c);
            };
            count(item.element);
        }
    }
    // One from each page, so the walk has gone through both.
    EXPECT_EQ(rectangles, 2u);
    const cdrconv::Value* width = items.front().element.Property("PageWidth");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->Unit(), "pt");
    EXPECT_NEAR(width->Main().Number(), 612, 1e-6);
}

TEST(Drawing, TellsDamageAsWarningsOrRefusesItWhenStrict) {
    // Cut inside the second page: the first survives, with a warning naming where.
    std::string bytes = TwoPages();
    bytes.resize(bytes.size() - 40);
    cdrconv::Drawing lenient = cdrconv::Drawing::FromBytes(bytes, {}, "cut.cdr");
    // At least one page, since the test leaves open whether the page that was cut still counts.
    ASSERT_GE(lenient.PageCount(), 1u);
    // Fatal, because front() of an empty list is undefined.
    ASSERT_FALSE(lenient.Warnings().empty());
    const cdrconv::Warning& w = lenient.Warnings().front();
    EXPECT_TRUE(w.damage) << w.text;
    EXPECT_NE(w.text.find("cut"), std::string::npos) << w.text;
    EXPECT_GE(w.offset, 0) << w.text;
    // An offset equal to the size passes too: the end of the data is a place a warning may name.
    EXPECT_LT(w.offset, int64_t(bytes.size()) + 1) << w.text;
    cdrconv::Options strict;
    strict.strict = true;
    // Made outside the try: even when strict, damage is refused only by the first call that needs
    // an import.
    cdrconv::Drawing refused = cdrconv::Drawing::FromBytes(bytes, strict, "cut.cdr");
    for (int again = 0; again < 2; ++again) // said each time, imported once
        try {
            refused.PageCount();
            ADD_FAILURE() << "strict took a damaged drawing";
        } catch (const cdrconv::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cut.cdr: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
        }
}

TEST(Drawing, RefusesWhatIsNotADrawingAtOnce) {
    ScratchDir dir;
    struct Case {
        // Here the error has to come from making the drawing; nothing further is asked of it.
        std::function<void()> open;
        std::string says;
    };
    // Starts with the four letters of a RIFF file, so a look at those alone would not be enough to
    // refuse it.
    std::string text = Saved(dir, "notes.cdr", "RIFF, or so it says");
    for (const Case& bad : std::vector<Case>{
             {[&] { cdrconv::Drawing d(dir / "none.cdr"); }, dir / "none.cdr: "},
             {[&] { cdrconv::Drawing d(text); }, text + ": not a CorelDRAW drawing"},
             {[] { cdrconv::Drawing::FromBytes("", {}, "empty.cdr"); }, "empty.cdr: "},
             {[] { cdrconv::Drawing::FromBytes(TwoPages(), {}, "a/b.cdr"); }, "\"a/b.cdr\" cannot"},
         }) {
        try {
            bad.open();
            ADD_FAILURE() << "opened: " << bad.says;
        } catch (const cdrconv::Error& e) {
            // Unlike the patterns used for page errors, this text is compared literally and must
            // open the message.
            EXPECT_EQ(std::string(e.what()).rfind(bad.says, 0), 0u) << e.what();
        }
    }
    // Refused bytes must leave no temporary copy either.
    EXPECT_EQ(VDTempDirectory::List(), std::vector<std::string>());
}

TEST(Drawing, NamesTheVersionTheHeaderCarries) {
    // The expected text is put together from the macros, so a new version number needs no change
    // here.
    EXPECT_EQ(cdrconv::Version(), "cdrconv " + std::to_string(CDRCONV_VERSION_MAJOR) + "." +
                                      std::to_string(CDRCONV_VERSION_MINOR));
}
} // namespace
