#pragma once
// Runs a whole import the way a host does (Init, GetPublication, then
// GetNextElement until null) and keeps what it was handed. Every getter of
// every element is asked right after the element arrives, as the calling
// contract wants, and the answers are kept as text for the tests to read.
#include "host/VDElement.h"
#include "host/VDStream.h"
#include "plugin/DrawFileImporter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace deliverytest {

// A getter's answer as text: "null", "len:12.5", "id:7", "u32:3", "i32:-1",
// "i16:2", "b:16", "enum:3", "str:Page 1", "pct:0.5", "pct:50/100",
// "pt:1,2", "rect:0,0,10,5", "mat:a,b,c,d,tx,ty", "ids:1,2",
// "path:<count>", "verts:x,y;x,y", "flags:1,0", "stops:<count>",
// "stream:<bytes>", "file:<path>".
std::string Describe(Value* value);

class Delivery {
  public:
    // Init on the bytes; pageSelection goes into the reader's own preference.
    explicit Delivery(const std::vector<uint8_t>& bytes, int32_t pageSelection = -1);
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    // GetPublication, then GetNextElement until it answers null (at most
    // `limit` calls). Returns false when the walk did not end.
    bool Run(int limit = 100000);

    // The class names of the elements handed out after the publication, in
    // order ("CorelLayer", "VDGMasterSpreadList", ...), with "begin" and "end"
    // where chunks were opened and closed, and "ref:<id>" for referrals.
    std::vector<std::string> log;
    // What the reader reported as damaged, in order.
    std::vector<std::string> warnings;
    DrawFileImporter reader;
    std::unique_ptr<VDStream> stream;
    std::unique_ptr<Element> publication;
    std::vector<std::unique_ptr<Element>> elements;

    // The class name of an element (the plug-in's, "CorelRectangle").
    static std::string ClassOf(const Element* element);
    // Every element of that class, in delivery order, children included.
    std::vector<Element*> All(const std::string& className) const;
    // The one element of that class; fails the test unless there is one.
    Element* One(const std::string& className) const;
    // The answer `getter` gave when the element was delivered.
    std::string Answer(const Element* element, const std::string& getter) const;
    // The class names of the element's children, in order.
    static std::vector<std::string> ChildClasses(const Element* element);

  private:
    void Snapshot(Element* element);
    std::map<const Element*, std::map<std::string, std::string>> answers;
    std::vector<Element*> order; // every element, depth first, in delivery order
};

// Names of the files in the host's temporary directory whose names start
// with `prefix`.
std::vector<std::string> TemporaryFiles(const std::string& prefix);

} // namespace deliverytest
