// cdrconv for Python: the library's Drawing, with the interpreter's lock let
// go while a drawing is imported or drawn, so that threads of a program
// (or a Dask worker) go on meanwhile. The model is handed over as thin
// objects over the library's own: Python values are made when asked for.
#include "convert/api/Cdrconv.h"
#include "convert/cli/BatchInputs.h"
#include "convert/cli/BatchOutputs.h"
#include "convert/cli/BatchProgress.h"
#include "convert/cli/BatchReport.h"
#include "convert/cli/Diagnostics.h"

#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace py = pybind11;

namespace {
using cdrconv::ModelItem;
using cdrconv::Value;
// The batch's own parts, shared with the command line.
using convert::AssignOutputNames;
using convert::BatchOutcome;
using convert::BatchProgress;
using convert::BatchReport;
using convert::BatchTally;
using convert::CollectDrawings;
using convert::EscapeControls;
using convert::IsFresh;

// The items of one walk, kept by every object that points into them.
using Items = std::shared_ptr<const std::vector<ModelItem>>;

// A walk that waits for its reader holds the process's import. Whatever
// else wants to import meanwhile (the reader itself, asking for a page in
// the loop) says so here, and the walks then run on without waiting, so
// that they end and let it.
std::mutex gWalkMutex;
// Shared by readers waiting for an item and walks waiting for room, in all iterators. Since the
// waiters have different conditions, wake-ups use notify_all; notify_one could wake one that
// cannot go on and leave the right one asleep.
std::condition_variable gWalkChanged;
// A count rather than a flag, because several threads can want the import at once. Guarded by
// gWalkMutex.
int gImportWanted = 0;

// Raises the count for the length of a scope. The constructor and destructor both lock gWalkMutex,
// which is not recursive, so an object of this type must not be made or destroyed by a thread that
// holds it. Make it after letting go of the interpreter's lock, so that waiting for the mutex does
// not hold up other Python threads.
class WantImport {
  public:
    WantImport() {
        {
            std::lock_guard<std::mutex> lock(gWalkMutex);
            ++gImportWanted;
        }
        // Wakes the walks that wait for room, as their condition also looks at the count. Done
        // after unlocking, so that they can take the mutex straight away.
        gWalkChanged.notify_all();
    }
    ~WantImport() {
        // No wake-up is needed here: a lower count cannot make a waiting condition true.
        std::lock_guard<std::mutex> lock(gWalkMutex);
        --gImportWanted;
    }
    // A copy would lower the count a second time without having raised it.
    WantImport(const WantImport&) = delete;
    WantImport& operator=(const WantImport&) = delete;
};

// Declared ahead because Natural and NaturalFields call each other for nested records.
py::object Natural(const Value& v);

// Creates Python objects, like the other helpers down to MainOf, so the caller must hold the
// interpreter's lock.
py::dict NaturalFields(const Value& v) {
    py::dict d;
    for (const auto& [name, field] : v.fields)
        d[py::str(name)] = Natural(field);
    return d;
}

// The value as plain Python: numbers, strings, lists, dicts.
py::object Natural(const Value& v) {
    switch (v.kind) {
    case Value::Kind::kNull:
        return py::none();
    case Value::Kind::kBool:
        return py::bool_(v.boolean);
    case Value::Kind::kInteger:
        return py::int_(v.integer);
    case Value::Kind::kReal:
        return py::float_(v.real);
    case Value::Kind::kString:
        return py::str(v.text);
    case Value::Kind::kList: {
        py::list l;
        for (const Value& item : v.items)
            l.append(Natural(item));
        return l;
    }
    case Value::Kind::kRecord:
        return NaturalFields(v);
    }
    // Reached when kind holds none of the listed values; the switch itself returns in each case.
    return py::none();
}

// value points into the items that owner keeps. Copying the struct copies the shared pointer, so
// the record stays valid for as long as Python holds the object.
struct PyValue {
    Items owner;
    const Value* value;
};

// Same arrangement as PyValue: a child handed out from an element carries the same owner and
// thereby keeps the whole delivered item in memory.
struct PyElement {
    Items owner;
    const cdrconv::Element* element;
};

// A property: a typed record as Value, a plain text or number as itself.
py::object Property(const Items& owner, const Value& v) {
    // v must lie inside the items of owner, since a record is handed out by address. The other
    // kinds are converted at once and need no owner.
    if (v.kind == Value::Kind::kRecord)
        return py::cast(PyValue{owner, &v});
    return Natural(v);
}

// The main part of a record as Python: a tuple for lists of numbers
// (points, matrices), the number, text or id itself otherwise.
py::object MainOf(const Value& v) {
    const Value& main = v.Main();
    if (main.kind == Value::Kind::kList) {
        py::list l;
        for (const Value& item : main.items)
            l.append(Natural(item));
        // Just the outermost list becomes a tuple; lists inside it come from Natural and stay
        // lists.
        return py::tuple(l);
    }
    return Natural(main);
}

// Source: a path (str or os.PathLike) or the bytes of a drawing.
cdrconv::Drawing Open(py::object source, const std::string& charset, bool allLayers, bool strict,
                      bool firstPageOnly, const std::string& name, const std::string& plugin) {
    cdrconv::Options options;
    options.charset = charset;
    options.allLayers = allLayers;
    options.strict = strict;
    options.firstPageOnly = firstPageOnly;
    options.plugin = plugin;
    // The bytes types are tested first, since whatever is left is handed to os.fspath, which
    // raises TypeError for objects that are not paths.
    if (py::isinstance<py::bytes>(source) || py::isinstance<py::bytearray>(source) ||
        py::isinstance<py::memoryview>(source)) {
        // The content is copied into a string of its own while the interpreter's lock is held. A
        // bytearray or memoryview can be changed by another thread once the lock is let go, and
        // the import must not see that.
        std::string bytes =
            py::isinstance<py::bytes>(source)
                ? source.cast<std::string>()
                : py::module_::import("builtins").attr("bytes")(source).cast<std::string>();
        // The order counts in both directions: the interpreter's lock is let go before WantImport
        // takes its mutex, and on the way out WantImport ends before the lock is taken back.
        py::gil_scoped_release free;
        WantImport want;
        return cdrconv::Drawing::FromBytes(std::move(bytes), options, name);
    }
    // Calls into Python, so it has to be done before the lock is released.
    std::string path = py::str(py::module_::import("os").attr("fspath")(source));
    py::gil_scoped_release free;
    WantImport want;
    return cdrconv::Drawing(path, options);
}

// pages: None (all), a page number, a (first, last) pair or a range of
// consecutive pages.
std::pair<size_t, size_t> PageRange(const py::object& pages) {
    // A last page below the first stands for all pages. The checks further down refuse such a pair
    // from the caller, so it cannot arise by accident.
    if (pages.is_none())
        return {1, 0};
    // Python's bool is a kind of int, so True is accepted here and means page 1. Whether the page
    // exists in the drawing is not checked in this function.
    if (py::isinstance<py::int_>(pages)) {
        long n = pages.cast<long>();
        if (n < 1)
            throw cdrconv::Error("no page " + std::to_string(n));
        return {size_t(n), size_t(n)};
    }
    if (py::isinstance(pages, py::module_::import("builtins").attr("range"))) {
        long start = pages.attr("start").cast<long>();
        long stop = pages.attr("stop").cast<long>();
        long step = pages.attr("step").cast<long>();
        // The stop of a Python range is exclusive: range(2, 5) gives pages 2 to 4. Empty ranges
        // and steps other than 1 are refused, because the result can only express one unbroken
        // stretch.
        if (step != 1 || start < 1 || stop <= start)
            throw cdrconv::Error("pages must be a range of consecutive pages from 1");
        return {size_t(start), size_t(stop - 1)};
    }
    // Whatever else comes must convert to two integers, or the cast throws. Both ends are
    // included, so (2, 5) is four pages.
    auto pair = pages.cast<std::pair<long, long>>();
    if (pair.first < 1 || pair.second < pair.first)
        throw cdrconv::Error("no pages " + std::to_string(pair.first) + " to " +
                             std::to_string(pair.second));
    return {size_t(pair.first), size_t(pair.second)};
}

// The walk runs in a thread of its own while Python takes its items, a few
// ahead at most: the model is never held whole. An iterator dropped before
// the end stops the walk (and so the import) at its next item.
class ElementIterator {
  public:
    // Starts nothing yet; the thread begins with the first Next. The drawing is held by reference
    // and must outlive the iterator, which the binding of elements sees to with keep_alive.
    ElementIterator(const cdrconv::Drawing& drawing, bool marks)
        : drawing_(drawing), marks_(marks) {}
    ~ElementIterator() {
        {
            std::lock_guard<std::mutex> lock(gWalkMutex);
            // Set under the mutex, so that the walk cannot test its condition, miss the change and
            // then sleep through the wake-up.
            cancelled_ = true;
        }
        gWalkChanged.notify_all();
        // Not joinable when Next was never called. Otherwise this waits until the walk has ended,
        // as the thread uses the members of this object. It may run with the interpreter's lock
        // held, because Walk itself calls nothing in Python.
        if (walker_.joinable())
            walker_.join();
    }
    ElementIterator(const ElementIterator&) = delete;
    ElementIterator& operator=(const ElementIterator&) = delete;

    // Loops because an item may be one the caller did not ask for: without marks, brackets and
    // referrals are dropped and the next item is fetched.
    py::object Next() {
        for (;;) {
            ModelItem item;
            {
                // Covers the wait and the taking of the item. The lock is back at the end of the
                // block, before the Python objects are made.
                py::gil_scoped_release free;
                // Until this walk has the import, it waits for it like any other.
                std::optional<WantImport> want;
                // Another walk may hold the import while it waits for its own reader, perhaps this
                // very thread. Announcing the wish lets that walk run to its end. Once this walk
                // has started, it must not be announced any more, or the limit on its own queue
                // would be lifted.
                if (!started_)
                    want.emplace();
                std::unique_lock<std::mutex> lock(gWalkMutex);
                // Stays true until the destructor joins, so one iterator starts one thread, and a
                // call after the end finds finished_ set instead of walking again.
                if (!walker_.joinable())
                    walker_ = std::thread([this] { Walk(); });
                gWalkChanged.wait(lock, [this] { return !queue_.empty() || finished_; });
                // Queued items go out before the end or a failure is reported, so a walk that
                // breaks off still delivers what it had read.
                if (queue_.empty()) {
                    if (!failure_.empty()) {
                        std::string why;
                        // Swapping empties failure_, so the error is raised once and later calls
                        // report the plain end.
                        why.swap(failure_);
                        throw cdrconv::Error(why);
                    }
                    // Leaving by an exception unwinds the mutex, the wish and the released
                    // interpreter lock in that order, so pybind11 has the lock again when it turns
                    // this into StopIteration.
                    throw py::stop_iteration();
                }
                item = std::move(queue_.front());
                queue_.pop_front();
            }
            // There is now room in the queue, which the walk may be waiting for.
            gWalkChanged.notify_all();
            switch (item.kind) {
            case ModelItem::Kind::kPublication:
            case ModelItem::Kind::kElement: {
                // One vector for one item: an element that Python keeps holds on to its own item
                // and not to the rest of the walk.
                auto one = std::make_shared<std::vector<ModelItem>>();
                one->push_back(std::move(item));
                Items owner = one;
                // The address is taken after the item has reached its final place in the vector,
                // which is not changed afterwards.
                return py::cast(PyElement{owner, &owner->front().element});
            }
            case ModelItem::Kind::kChunkBegin:
                if (marks_)
                    return py::make_tuple("chunk", "begin");
                break;
            case ModelItem::Kind::kChunkEnd:
                if (marks_)
                    return py::make_tuple("chunk", "end");
                break;
            case ModelItem::Kind::kReferral:
                if (marks_)
                    return py::make_tuple("referral", item.referral);
                break;
            }
        }
    }

  private:
    // Thrown through the library's Walk to end it early. It is private to this class and caught in
    // Walk below.
    struct Stopped {};
    // The walk pauses with this many items in the queue. It is not a hard limit, since a wanted
    // import lets the queue grow beyond it.
    static constexpr size_t kAhead = 64;

    // Body of walker_. Exceptions are caught here because one that left the thread's function
    // would end the process through std::terminate.
    void Walk() {
        std::string why;
        try {
            drawing_.Walk([this](const ModelItem& item) {
                std::unique_lock<std::mutex> lock(gWalkMutex);
                // The first item proves that this walk has the import, so Next stops announcing a
                // wish for it. It is atomic because Next reads it without the mutex.
                started_ = true;
                // With 64 items queued and nobody wanting the import, the walk sleeps here while
                // still holding it. One item taken by Next leaves 63, and it goes on.
                gWalkChanged.wait(lock, [this] {
                    return queue_.size() < kAhead || cancelled_ || gImportWanted > 0;
                });
                // Tested after the wait, since cancelling is one of the things that end it.
                if (cancelled_)
                    throw Stopped();
                // A copy, because the item is lent as const for the duration of the callback.
                queue_.push_back(item);
                lock.unlock();
                gWalkChanged.notify_all();
            });
        } catch (const cdrconv::Error& e) {
            why = e.what();
        } catch (...) {
            // Stopped, or what the walk could not say more of.
        }
        {
            // The end and its reason are set under one lock, so a reader that sees finished_ also
            // sees why.
            std::lock_guard<std::mutex> lock(gWalkMutex);
            finished_ = true;
            if (!cancelled_)
                failure_ = why;
        }
        gWalkChanged.notify_all();
    }

    const cdrconv::Drawing& drawing_;
    bool marks_;
    // Also tells whether the walk was ever started, through joinable.
    std::thread walker_;
    std::atomic<bool> started_{false}; // the walk has the import
    // Guarded by gWalkMutex, as are finished_, cancelled_ and failure_. The walk fills it and Next
    // empties it from the front, which keeps the order of the import.
    std::deque<ModelItem> queue_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::string failure_;
};
} // namespace

// The batch command's own pieces, for the cluster driver: which files an
// input names, what their outputs are called, the report line, the summary
// and the progress line, so that both batches say the same.
void DefineBatch(py::module_& m) {
    m.def(
        "_collect_drawings",
        [](const std::vector<std::string>& inputs) {
            // Filled by CollectDrawings through the pointer. The pair reaches Python as a tuple of
            // two lists.
            std::vector<std::string> missing;
            std::vector<std::string> files = CollectDrawings(inputs, &missing);
            return std::make_pair(files, missing);
        },
        "(drawings, missing) of inputs, searched as cdrconv batch searches them.");
    // Bytes go in and come out, so a file name that is not valid UTF-8 passes without being
    // decoded.
    m.def(
        "_escape_controls",
        [](const py::bytes& text) { return py::bytes(EscapeControls(std::string(text))); },
        "The bytes with control characters as \\xNN and a backslash doubled, as the "
        "command line writes a file name or a reason in its messages.");
    m.def("_is_fresh", &IsFresh, "True when output was written after input last changed.");
    m.def("_output_stems",
          [](const std::vector<std::string>& files) { return AssignOutputNames(files, ""); });
    // Builds an outcome from plain Python values. A status other than \"converted\" or \"failed\"
    // counts as skipped, so a misspelt one raises no error.
    auto outcome = [](const std::string& status, const std::string& input,
                      const std::vector<std::string>& outputs,
                      const std::vector<std::string>& warnings, const std::string& reason,
                      double seconds) {
        BatchOutcome o;
        o.status = status == "converted" ? BatchOutcome::kConverted
                   : status == "failed"  ? BatchOutcome::kFailed
                                         : BatchOutcome::kSkipped;
        o.input = input;
        o.outputs = outputs;
        o.warnings = warnings;
        o.reason = reason;
        o.seconds = seconds;
        return o;
    };
    // The helper is captured by value, because the bound function lives on after DefineBatch has
    // returned.
    m.def(
        "_report_line",
        [outcome](const std::string& status, const std::string& input,
                  const std::vector<std::string>& outputs, const std::vector<std::string>& warnings,
                  const std::string& reason, double seconds) {
            return BatchReport::Line(outcome(status, input, outputs, warnings, reason, seconds));
        },
        "The --report line of one input.");
    m.def(
        "_summary",
        [](const std::vector<py::dict>& lines) {
            BatchTally tally;
            for (const py::dict& d : lines) {
                BatchOutcome o;
                // The status must be there, or Python gets a KeyError; warnings may be absent. The
                // other keys of a line are not read, so the tally receives nothing but these two.
                std::string status = d["status"].cast<std::string>();
                o.status = status == "converted" ? BatchOutcome::kConverted
                           : status == "failed"  ? BatchOutcome::kFailed
                                                 : BatchOutcome::kSkipped;
                if (d.contains("warnings"))
                    o.warnings = d["warnings"].cast<std::vector<std::string>>();
                tally.Add(o);
            }
            return tally.Summary();
        },
        "The closing line of a batch of these report lines (dicts).");
    py::class_<BatchProgress>(m, "_Progress")
        .def(py::init<size_t>())
        .def("update", &BatchProgress::Update)
        .def("clear", &BatchProgress::Clear);
}

// The name has to match the file name of the built extension, because Python looks for the init
// function PyInit__cdrconv in it.
PYBIND11_MODULE(_cdrconv, m) {
    DefineBatch(m);
    m.doc() = "CorelDRAW 5-10 drawings as SVG, PNG, PDF, JSON and a document model.";
    m.attr("__version__") =
        std::to_string(CDRCONV_VERSION_MAJOR) + "." + std::to_string(CDRCONV_VERSION_MINOR);
    m.attr("VERSION_MAJOR") = CDRCONV_VERSION_MAJOR;
    m.attr("VERSION_MINOR") = CDRCONV_VERSION_MINOR;
    // From here on a cdrconv::Error leaving a bound function arrives in Python as this class.
    // Being derived from RuntimeError, it is also caught by code that handles just that.
    auto error = py::register_exception<cdrconv::Error>(m, "Error", PyExc_RuntimeError);
    error.doc() = "A drawing that cannot be read or converted; the message is the one the "
                  "cdrconv command prints.";

    m.def(
        "version", [] { return cdrconv::Version(); }, "\"cdrconv VERSION\".");
    m.def(
        "probe",
        [](py::object path, const std::string& plugin) -> py::object {
            // Needs the interpreter and therefore comes before the block that lets the lock go.
            // The result is converted after that block for the same reason.
            std::string p = py::str(py::module_::import("os").attr("fspath")(path));
            std::string form;
            {
                py::gil_scoped_release free;
                WantImport want;
                form = cdrconv::Probe(p, plugin);
            }
            if (form.empty())
                return py::none();
            return py::str(form);
        },
        py::arg("path"), py::arg("plugin") = "",
        "The form type (\"CDR7\") of a drawing cdrconv reads, None for another file; raises "
        "Error when the file cannot be read.");

    // No constructor is bound, so Python code receives these objects but cannot create them. The
    // same holds for Value, Element and ElementIterator.
    py::class_<cdrconv::Warning>(m, "Warning",
                                 "What the import or the renderer left out or approximated.")
        .def_readonly("text", &cdrconv::Warning::text, "The message, as the command prints it.")
        .def_readonly("damage", &cdrconv::Warning::damage,
                      "True when the import found damage; False for an approximation of the "
                      "renderer.")
        .def_property_readonly(
            "offset",
            [](const cdrconv::Warning& w) -> py::object {
                // A negative offset means that there is none. Both branches are wrapped as
                // py::object because the conditional needs one common type.
                return w.offset < 0 ? py::object(py::none()) : py::object(py::int_(w.offset));
            },
            "The offset in the file the message names first, or None.")
        .def("__str__", [](const cdrconv::Warning& w) { return w.text; })
        .def("__repr__", [](const cdrconv::Warning& w) {
            return std::string("Warning(") + (w.damage ? "damage, " : "") +
                   py::repr(py::str(w.text)).cast<std::string>() + ")";
        });

    py::class_<PyValue>(m, "Value",
                        "A typed value of the model: type names its kind (\"length\", "
                        "\"point\", \"matrix\", \"ref\", \"enum\", \"bool\", \"percent\", ...), "
                        "value is its main part, unit its unit, fields everything it holds.")
        .def_property_readonly(
            "type", [](const PyValue& v) { return v.value->type; }, "The kind of value.")
        .def_property_readonly(
            "value", [](const PyValue& v) { return MainOf(*v.value); },
            "The main part: a number, text or id, or a tuple (points, matrices).")
        .def_property_readonly(
            "unit",
            [](const PyValue& v) -> py::object {
                std::string u = v.value->Unit();
                return u.empty() ? py::object(py::none()) : py::object(py::str(u));
            },
            "\"pt\", \"deg\", ... or None.")
        .def_property_readonly(
            "fields", [](const PyValue& v) { return NaturalFields(*v.value); },
            "Every field as plain Python, as the json command writes the value.")
        .def(
            "__getitem__",
            [](const PyValue& v, const std::string& name) {
                // A null pointer marks a missing field, which becomes the KeyError that Python
                // expects of a subscript.
                const Value* f = v.value->Field(name);
                if (!f)
                    throw py::key_error(name);
                // Converted in full, so a record inside a value comes out as a dict, while a
                // record that is a property of an element comes out as a Value.
                return Natural(*f);
            },
            "A field by name.")
        .def("__eq__",
             [](const PyValue& a, const PyValue& b) {
                 // Compares the contents and not the address, so equal values from two imports are
                 // equal. As __eq__ is defined without __hash__, pybind11 makes the class
                 // unhashable, and a Value cannot be a dict key.
                 return NaturalFields(*a.value).equal(NaturalFields(*b.value));
             })
        .def("__repr__", [](const PyValue& v) {
            std::string r =
                "Value(" + v.value->type + ", " + py::repr(MainOf(*v.value)).cast<std::string>();
            std::string u = v.value->Unit();
            return r + (u.empty() ? "" : ", " + u) + ")";
        });

    py::class_<PyElement>(m, "Element",
                          "An element of the model: id, type (\"Rectangle\"), class_name "
                          "(\"CorelRectangle\"), properties and children.")
        .def_property_readonly(
            "id", [](const PyElement& e) { return e.element->id; }, "Its id in this import.")
        .def_property_readonly(
            "type", [](const PyElement& e) { return e.element->type; },
            "The host's class without \"VDG\".")
        .def_property_readonly(
            "class_name", [](const PyElement& e) { return e.element->klass; },
            "The plug-in's class.")
        .def_property_readonly(
            "properties",
            [](const PyElement& e) {
                // Built anew at each access, so changing the dict does not change the model. Keep
                // the result when reading many properties, or use the subscript for a single one.
                py::dict d;
                for (const auto& [name, value] : e.element->properties)
                    d[py::str(name)] = Property(e.owner, value);
                return d;
            },
            "Getter names without \"Get\" to Value (or a plain str, int, float, bool).")
        .def_property_readonly(
            "children",
            [](const PyElement& e) {
                py::list l;
                // The children lie inside their parent in the same item, so passing on the owner
                // is enough to keep their addresses valid.
                for (const cdrconv::Element& c : e.element->children)
                    l.append(PyElement{e.owner, &c});
                return l;
            },
            "The elements it holds.")
        .def(
            "__getitem__",
            [](const PyElement& e, const std::string& name) {
                const Value* v = e.element->Property(name);
                if (!v)
                    throw py::key_error(name);
                return Property(e.owner, *v);
            },
            "A property by name.")
        .def(
            "walk",
            [](const PyElement& e) {
                py::list out;
                // A stack of its own instead of recursion, so deeply nested groups do not use up
                // the call stack.
                std::vector<const cdrconv::Element*> stack{e.element};
                while (!stack.empty()) {
                    const cdrconv::Element* at = stack.back();
                    stack.pop_back();
                    out.append(PyElement{e.owner, at});
                    // Pushed in reverse so that the first child is popped first. For A with the
                    // children B and C, and D below B, the result is A, B, D, C.
                    for (auto c = at->children.rbegin(); c != at->children.rend(); ++c)
                        stack.push_back(&*c);
                }
                return out;
            },
            "This element and every element below it, depth first.")
        .def("__repr__", [](const PyElement& e) {
            return "Element(" + std::to_string(e.element->id) + ", " + e.element->type + ")";
        });

    // Returns itself from __iter__, so it can be read once; a second loop goes on where the first
    // stopped. Call elements again for a new walk.
    py::class_<ElementIterator>(m, "ElementIterator")
        .def("__iter__", [](py::object self) { return self; })
        .def("__next__", &ElementIterator::Next);

    py::class_<cdrconv::Drawing>(m, "Drawing",
                                 "A CorelDRAW 5-10 drawing, from a path or from bytes.\n\n"
                                 "The file is checked at once (Error when it is not a drawing); "
                                 "it is imported on the first call that needs a page, which draws "
                                 "that page alone; a later call that needs another page (or "
                                 "warnings) imports it once more and draws every page still "
                                 "missing. Damage then shows in warnings, or raises Error when "
                                 "strict.")
        .def(py::init(&Open), py::arg("source"), py::kw_only(), py::arg("charset") = "WINDOWS-1252",
             py::arg("all_layers") = false, py::arg("strict") = false,
             py::arg("first_page_only") = false, py::arg("name") = "drawing",
             py::arg("plugin") = "",
             "source: a path or the drawing's bytes (name then stands for its file name). "
             "charset: of the drawing's 8-bit texts; all_layers: draw hidden layers too; "
             "strict: damage raises Error; first_page_only: import page 1 alone.")
        .def_property_readonly(
            "page_count",
            [](const cdrconv::Drawing& d) {
                // The call guard has already let the interpreter's lock go for the whole lambda.
                // That works here because the plain result is converted after the guard has ended.
                WantImport want;
                return d.PageCount();
            },
            py::call_guard<py::gil_scoped_release>(), "How many pages it has.")
        .def(
            "page_size",
            [](const cdrconv::Drawing& d, size_t page) {
                WantImport want;
                cdrconv::Size s = d.PageSize(page);
                return std::make_pair(s.width, s.height);
            },
            py::arg("page"), py::call_guard<py::gil_scoped_release>(),
            "(width, height) of a page, in points; pages count from 1.")
        .def(
            "svg",
            [](const cdrconv::Drawing& d, size_t page) {
                // Declared outside the block, so that the text outlives it and the str is made
                // with the lock held again.
                std::string svg;
                {
                    py::gil_scoped_release free;
                    WantImport want;
                    svg = d.Svg(page);
                }
                return py::str(svg);
            },
            py::arg("page") = 1, "A page as an SVG document (str).")
        .def(
            "png",
            [](const cdrconv::Drawing& d, size_t page, int width, double dpi,
               py::object background) {
                cdrconv::PngOptions o;
                o.width = width;
                o.dpi = dpi;
                // Read while the lock is still held. None leaves the background as PngOptions sets
                // it by default.
                if (!background.is_none())
                    o.background = background.cast<std::string>();
                std::string png;
                {
                    py::gil_scoped_release free;
                    WantImport want;
                    png = d.Png(page, o);
                }
                return py::bytes(png);
            },
            py::arg("page") = 1, py::kw_only(), py::arg("width") = 0, py::arg("dpi") = 0.0,
            py::arg("background") = py::none(),
            "A page as PNG bytes: width pixels across, or at dpi (default 96); background "
            "#rrggbb, white, ... (default transparent).")
        .def(
            "pdf",
            [](const cdrconv::Drawing& d, py::object pages) {
                // Looks at Python objects and can throw, so it runs before the lock is let go.
                auto [first, last] = PageRange(pages);
                std::string pdf;
                {
                    py::gil_scoped_release free;
                    WantImport want;
                    pdf = d.Pdf(first, last);
                }
                return py::bytes(pdf);
            },
            py::arg("pages") = py::none(),
            "Pages as PDF bytes: pages None (all), a number, (first, last) or a range.")
        .def(
            "thumbnail",
            [](const cdrconv::Drawing& d) -> py::object {
                std::string png;
                {
                    // No WantImport is made here, so a walk that waits for its reader is not asked
                    // to run on.
                    py::gil_scoped_release free;
                    png = d.Thumbnail();
                }
                if (png.empty())
                    return py::none();
                return py::bytes(png);
            },
            "The preview the drawing keeps of itself as PNG bytes, or None.")
        .def(
            "json",
            [](const cdrconv::Drawing& d) {
                std::string text;
                {
                    py::gil_scoped_release free;
                    WantImport want;
                    text = d.Json();
                }
                return py::str(text);
            },
            "The whole import as the json command writes it (imports again).")
        .def(
            "_write_json",
            [](const cdrconv::Drawing& d, const std::string& path) {
                std::vector<cdrconv::Warning> warnings;
                // Holds for the rest of the body, which therefore must not touch Python objects.
                // The warnings become a list after the return, when the lock is back.
                py::gil_scoped_release free;
                WantImport want;
                // Opening with \"w\" empties an existing file at once, so a failing import leaves
                // it incomplete. The \"e\" is a glibc extension that keeps child processes from
                // inheriting the file. The unique_ptr closes it on every way out.
                std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "we"),
                                                                     &std::fclose);
                if (!file)
                    throw cdrconv::Error(path + ": cannot write: " + std::strerror(errno));
                std::string failure;
                d.Json(
                    [&](const char* data, size_t size) {
                        // Keeps the first failure and drops the data that follows. Nothing is
                        // thrown from inside the callback; the error is raised once Json has
                        // returned.
                        if (failure.empty() && std::fwrite(data, 1, size, file.get()) != size)
                            failure = std::strerror(errno);
                    },
                    &warnings);
                // Forces out what is still buffered. Without it, a full disk could first show in
                // fclose, whose result the unique_ptr discards.
                if (failure.empty() && std::fflush(file.get()) != 0)
                    failure = std::strerror(errno);
                if (!failure.empty())
                    throw cdrconv::Error(path + ": cannot write: " + failure);
                return warnings;
            },
            "Streams the JSON into the file at path as it is made; what its import warned of.")
        .def(
            "elements",
            [](const cdrconv::Drawing& d, bool marks) {
                // Made on the heap because the iterator can be neither copied nor moved. The
                // keep_alive below ties the drawing to it, so that elements of a temporary Drawing
                // can be read to the end.
                return std::make_unique<ElementIterator>(d, marks);
            },
            py::arg("marks") = false, py::keep_alive<0, 1>(),
            "An iterator over the model as the import delivers it: the publication, then each "
            "element with its children, as they arrive (imports again; the import runs while "
            "the iterator is read, and stops when it is dropped). With marks, the chunk brackets "
            "(\"chunk\", \"begin\"/\"end\") and referrals (\"referral\", id) come where they "
            "happened.")
        .def_property_readonly(
            "warnings",
            [](const cdrconv::Drawing& d) {
                // Copied out with the lock released and turned into a Python list after the
                // return.
                std::vector<cdrconv::Warning> w;
                {
                    py::gil_scoped_release free;
                    WantImport want;
                    w = d.Warnings();
                }
                return w;
            },
            "What the import or the renderer left out or approximated (list of Warning).");
}
