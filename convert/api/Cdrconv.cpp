#include "convert/api/Cdrconv.h"

#include "convert/cli/ThumbnailCommand.h"
#include "convert/import/ExceptionText.h"
#include "convert/import/Importer.h"
#include "convert/import/InputFile.h"
#include "convert/import/PluginModule.h"
#include "convert/import/Probe.h"
#include "convert/json/ElementJson.h"
#include "convert/json/JsonDocumentSink.h"
#include "convert/json/JsonWriter.h"
#include "convert/picture/RiffPreview.h"
#include "convert/raster/client/Background.h"
#include "convert/raster/client/RasterModule.h"
#include "convert/svg/SvgRender.h"
#include "convert/svg/draw/SvgColorPalette.h"
#include "host/VDFile.h"
#include "host/VDIDGenerator.h"
#include "host/VDReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string_view>
#include <unistd.h>

namespace cdrconv {

// The library is a thin face over the converter's own parts.
using namespace convert;

Error::~Error() = default;

namespace {
// One import at a time: the plug-in's store is one per process.
std::mutex gImportMutex;

// One import, from the library's side: alone in the process, numbered as if
// it were the process's first (so a drawing gives the same bytes however
// many came before it), and leaving nothing in the temporary folder: what
// the plug-in extracts there (pictures) is read while the import runs, and
// a process that converts for days must not keep it.
class ImportScope {
  public:
    ImportScope() : lock_(gImportMutex) {
        static const VDID first = VDIDGenerator::PeekNextID();
        VDIDGenerator::RestartAt(first);
        before_ = VDTempDirectory::List();
        std::sort(before_.begin(), before_.end());
    }
    ~ImportScope() {
        std::vector<std::string> after = VDTempDirectory::List();
        if (after.empty())
            return;
        std::string dir;
        try {
            dir = VDTempDirectory::Path();
        } catch (...) {
            return;
        }
        for (const std::string& name : after)
            if (!std::binary_search(before_.begin(), before_.end(), name))
                ::unlink((dir + "/" + name).c_str());
    }
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;

  private:
    std::lock_guard<std::mutex> lock_;
    std::vector<std::string> before_;
};

// The writer's large pieces go to the caller as they are made, as the json
// command writes its file: no tree of the whole document is ever built.
class FunctionOutput : public JsonOutput {
  public:
    explicit FunctionOutput(const std::function<void(const char*, size_t)>& write)
        : write_(write) {}
    void Write(const char* data, size_t size) override { write_(data, size); }

  private:
    const std::function<void(const char*, size_t)>& write_;
};

// The folder of this library, where an install puts the modules too.
std::string LibraryDirectory() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) == 0 || !info.dli_fname)
        return std::string();
    std::string self = info.dli_fname;
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

// The drawing module, looked for beside this library first.
const RasterModule& Raster() {
    try {
        return RasterModule::Get(LibraryDirectory());
    } catch (const PluginError& e) {
        throw Error(e.what());
    }
}

// Modules stay loaded until the process ends, as the program keeps them:
// objects they made may outlive any one drawing.
const PluginModule& Module(const std::string& plugin) {
    static std::map<std::string, std::unique_ptr<PluginModule>> loaded;
    auto it = loaded.find(plugin);
    if (it != loaded.end())
        return *it->second;
    std::unique_ptr<PluginModule> module;
    try {
        if (!plugin.empty()) {
            module = PluginModule::Load(plugin);
        } else {
            std::string dir = LibraryDirectory();
            try {
                module = std::make_unique<PluginModule>(dir + "/" CDR_PLUGIN_NAME);
            } catch (const PluginError&) {
                module = PluginModule::LoadDefault();
            }
        }
    } catch (const PluginError& e) {
        throw Error(e.what());
    }
    return *(loaded[plugin] = std::move(module));
}

ImportOptions ImportFor(const Options& options) {
    ImportOptions reading;
    reading.pages = options.firstPageOnly ? 1 : 0;
    reading.values.charset = options.charset;
    reading.strict = options.strict;
    return reading;
}

} // namespace

#define CDRCONV_STRING_OF(x) #x
#define CDRCONV_STRING(x) CDRCONV_STRING_OF(x)
static_assert(std::string_view(CDRCONV_VERSION) ==
                  CDRCONV_STRING(CDRCONV_VERSION_MAJOR) "." CDRCONV_STRING(CDRCONV_VERSION_MINOR),
              "the header's version is the project's");

namespace {
// Where the plug-in reads the drawing from, for the length of one call: the
// file itself, or for a drawing in memory a copy in a folder of its own in
// the process's temporary folder, named as the caller named the drawing.
class InputPath {
  public:
    InputPath(const std::string& path, const std::shared_ptr<const std::string>& bytes,
              const std::string& name) {
        if (!bytes) {
            path_ = path;
            return;
        }
        std::string pattern = VDTempDirectory::Path() + "/in-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr)
            throw Error(name + ": cannot write temporary file: " + std::strerror(errno));
        folder_ = buf.data();
        path_ = folder_ + "/" + name;
        int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        std::string why;
        if (fd < 0) {
            why = std::strerror(errno);
        } else {
            for (size_t done = 0; done < bytes->size() && why.empty();) {
                ssize_t n = ::write(fd, bytes->data() + done, bytes->size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    why = std::strerror(n < 0 ? errno : ENOSPC);
                else
                    done += size_t(n);
            }
            if (::close(fd) != 0 && why.empty())
                why = std::strerror(errno);
        }
        if (!why.empty()) {
            Remove();
            throw Error(name + ": cannot write temporary file: " + why);
        }
    }
    ~InputPath() { Remove(); }
    InputPath(const InputPath&) = delete;
    InputPath& operator=(const InputPath&) = delete;
    const std::string& Path() const { return path_; }

  private:
    void Remove() {
        if (folder_.empty())
            return;
        ::unlink(path_.c_str());
        ::rmdir(folder_.c_str());
        folder_.clear();
    }
    std::string path_;
    std::string folder_;
};

// The offset the text names first ("... at offset 0x1c4 ..."), -1 when none.
int64_t OffsetIn(const std::string& text) {
    size_t at = text.find("offset ");
    if (at == std::string::npos)
        return -1;
    const char* digits = text.c_str() + at + 7;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(digits, &end, 0);
    if (end == digits || errno != 0 || value < 0)
        return -1;
    return value;
}

Warning WarningOf(const std::string& text, bool damage) {
    Warning w;
    w.text = text;
    w.damage = damage;
    w.offset = OffsetIn(text);
    return w;
}

// The size the page's root element gives it: width="Wpt" height="Hpt".
double RootLength(const std::string& svg, const char* name) {
    size_t root = svg.find("<svg ");
    if (root == std::string::npos)
        return 0;
    size_t close = svg.find('>', root);
    std::string key = std::string(" ") + name + "=\"";
    size_t at = svg.find(key, root);
    if (at == std::string::npos || at > close)
        return 0;
    return std::strtod(svg.c_str() + at + key.size(), nullptr);
}

Value ValueOf(const Json& json) {
    Value v;
    switch (json.type()) {
    case Json::value_t::boolean:
        v.kind = Value::Kind::kBool;
        v.boolean = json.get<bool>();
        break;
    case Json::value_t::number_integer:
        v.kind = Value::Kind::kInteger;
        v.integer = json.get<int64_t>();
        break;
    case Json::value_t::number_unsigned:
        v.kind = Value::Kind::kInteger;
        v.integer = int64_t(json.get<uint64_t>());
        break;
    case Json::value_t::number_float:
        v.kind = Value::Kind::kReal;
        v.real = json.get<double>();
        break;
    case Json::value_t::string:
        v.kind = Value::Kind::kString;
        v.text = json.get_ref<const std::string&>();
        break;
    case Json::value_t::array:
        v.kind = Value::Kind::kList;
        v.items.reserve(json.size());
        for (const Json& item : json)
            v.items.push_back(ValueOf(item));
        break;
    case Json::value_t::object:
        v.kind = Value::Kind::kRecord;
        if (!json.empty())
            v.type = json.begin().key();
        for (auto it = json.begin(); it != json.end(); ++it)
            v.fields.emplace_back(it.key(), ValueOf(it.value()));
        break;
    default:
        break;
    }
    return v;
}

Element ElementOf(const Json& json) {
    Element e;
    e.id = json.value("id", uint64_t(0));
    e.type = json.value("type", std::string());
    e.klass = json.value("class", std::string());
    if (auto p = json.find("properties"); p != json.end())
        for (auto it = p->begin(); it != p->end(); ++it)
            e.properties.emplace_back(it.key(), ValueOf(it.value()));
    if (auto c = json.find("children"); c != json.end())
        for (const Json& child : *c)
            e.children.push_back(ElementOf(child));
    return e;
}

// Each delivered element is read through its getters, as the json command
// reads it, and handed over as soon as it arrives.
class WalkSink : public ImportSink {
  public:
    WalkSink(const std::function<void(const ModelItem&)>& visit, const ValueJsonOptions& values)
        : visit_(visit), values_(values) {}
    void OnPublication(::Element& publication) override {
        Deliver(ModelItem::Kind::kPublication, publication);
    }
    void OnElement(::Element& element) override { Deliver(ModelItem::Kind::kElement, element); }
    void OnMark(const ImportMark& mark) override {
        ModelItem item;
        item.kind = mark.kind == ImportMark::kBeginChunk ? ModelItem::Kind::kChunkBegin
                    : mark.kind == ImportMark::kEndChunk ? ModelItem::Kind::kChunkEnd
                                                         : ModelItem::Kind::kReferral;
        item.referral = mark.elementId;
        visit_(item);
    }

  private:
    void Deliver(ModelItem::Kind kind, ::Element& element) {
        ModelItem item;
        item.kind = kind;
        item.element = ElementOf(ElementToJson(&element, values_));
        visit_(item);
    }
    const std::function<void(const ModelItem&)>& visit_;
    const ValueJsonOptions& values_;
};
} // namespace

const Value* Value::Field(const std::string& name) const {
    for (const auto& [key, value] : fields)
        if (key == name)
            return &value;
    return nullptr;
}

const Value& Value::Main() const {
    if (kind != Kind::kRecord || fields.empty())
        return *this;
    return fields.front().second;
}

std::string Value::Unit() const {
    const Value* unit = Field("unit");
    return unit && unit->kind == Kind::kString ? unit->text : std::string();
}

const Value* Element::Property(const std::string& name) const {
    for (const auto& [key, value] : properties)
        if (key == name)
            return &value;
    return nullptr;
}

std::string Version() {
    return std::string("cdrconv ") + CDRCONV_VERSION;
}

namespace {
// What the plug-in says of the file; throws Error when it cannot be read.
ProbeResult ProbeAlone(const std::string& path, const std::string& name,
                       const std::string& plugin) {
    ImportScope scope;
    const PluginModule& module = Module(plugin);
    ProbeResult r;
    try {
        std::unique_ptr<VDReader> reader = module.NewReader();
        r = ProbeFile(*reader, path);
    } catch (...) {
        throw Error(name + ": " + DescribeCurrentException());
    }
    if (r.kind == ProbeResult::kUnreadable)
        throw Error(name + ": " + r.reason);
    return r;
}

// Refuses at once what the plug-in does not take, before any import.
void CheckTaken(const std::string& path, const std::string& name, const Options& options) {
    // Said as the command says it: what kind of file it is, when the probe knows.
    ProbeResult probe = ProbeAlone(path, name, options.plugin);
    if (probe.kind != ProbeResult::kAccepted)
        throw Error(name + ": " +
                    (probe.reason.empty() ? std::string(NotADrawing().what()) : probe.reason));
}
} // namespace

std::string Probe(const std::string& path, const std::string& plugin) {
    ProbeResult r = ProbeAlone(path, path, plugin);
    return r.kind == ProbeResult::kAccepted ? r.formType : std::string();
}

struct Drawing::State {
    std::string path;                         // of a file
    std::shared_ptr<const std::string> bytes; // of a drawing in memory
    std::string name;                         // what messages call it
    Options options;
    // The pages are drawn when first asked for, by at most two imports: the
    // first draws the one page asked for (page 1 when only the count is), a
    // later one every page still missing, so that a program that asks for
    // each page in turn pays for two imports, never one a page. What was
    // drawn is kept: a page once handed out stays where it is.
    std::mutex mutex;
    size_t imports = 0;
    bool counted = false;
    bool complete = false; // every page drawn, the warnings all said
    std::string failure;   // of the last import, said again to whatever needs another
    std::vector<std::string> pages;
    std::vector<bool> drawn;
    std::vector<Warning> warnings;

    // Draws the pages first..last (0: the last) unless they are drawn;
    // first 0: every page. Throws Error when the import fails.
    void Need(size_t first, size_t last);
    // The number of pages, drawing page 1 when it is not known yet.
    size_t Count();
    // With the mutex held: one import that draws page only (0: every page),
    // its failure kept.
    void Import(size_t only);
    void Draw(size_t only);
    void Check(size_t page) const;
};

void Drawing::State::Need(size_t first, size_t last) {
    std::lock_guard<std::mutex> own(mutex);
    if (complete)
        return;
    if (counted && first != 0) {
        size_t end = std::min(last == 0 ? pages.size() : last, pages.size());
        // Out of range is for Check to say; nothing to draw for it.
        if (first > end ||
            std::all_of(drawn.begin() + std::ptrdiff_t(first - 1),
                        drawn.begin() + std::ptrdiff_t(end), [](bool d) { return d; }))
            return;
    }
    bool one = first != 0 && (first == last || (last == 0 && counted && first == pages.size()));
    Import(imports == 0 && one ? first : 0);
}

size_t Drawing::State::Count() {
    std::lock_guard<std::mutex> own(mutex);
    if (!counted)
        Import(1);
    return pages.size();
}

void Drawing::State::Import(size_t only) {
    if (!failure.empty())
        throw Error(failure);
    try {
        Draw(only);
    } catch (const Error& e) {
        failure = e.what();
        throw;
    }
}

void Drawing::State::Draw(size_t only) {
    ++imports;
    ImportScope scope;
    InputPath input(path, bytes, name);
    const PluginModule& module = Module(options.plugin);
    SvgOptions render;
    render.allLayers = options.allLayers;
    render.textAsPaths = options.textAsPaths;
    render.charset = options.charset;
    render.onlyPage = only;
    try {
        render.spotPalette = SvgLoadSpotPalette(options.spotPalette);
    } catch (const SvgPaletteError& e) {
        throw Error(e.what());
    }
    // What the import says is damage; what the renderer adds, approximation.
    std::vector<std::string> damage;
    ImportOptions reading = ImportFor(options);
    reading.onWarning = [&damage](const std::string& w) { damage.push_back(w); };
    std::vector<std::string> got;
    std::vector<std::string> said;
    try {
        RenderDrawing(
            module, input.Path(), reading, render,
            [&](size_t number, std::string&& svg) {
                got.resize(number);
                if (only == 0 || number == only) {
                    // Kept with the others: without the room it was drawn in.
                    svg.shrink_to_fit();
                    got[number - 1] = std::move(svg);
                }
            },
            &said);
    } catch (...) {
        throw Error(name + ": " + DescribeCurrentException());
    }
    if (got.empty())
        throw Error(name + ": the drawing has no page to draw");
    if (!counted) {
        pages.resize(got.size());
        drawn.assign(got.size(), false);
        counted = true;
    } else if (got.size() != pages.size()) {
        throw Error(name + ": the drawing changed since it was first read (it had " +
                    std::to_string(pages.size()) + " pages, now " + std::to_string(got.size()) +
                    ")");
    }
    for (size_t n = 1; n <= got.size(); ++n)
        if ((only == 0 || n == only) && !drawn[n - 1]) {
            pages[n - 1] = std::move(got[n - 1]);
            drawn[n - 1] = true;
        }
    // One page of a drawing of one is the whole drawing, drawn as it would be.
    if (only == 0 || pages.size() == 1) {
        complete = true;
        for (const std::string& w : said)
            warnings.push_back(
                WarningOf(w, std::find(damage.begin(), damage.end(), w) != damage.end()));
    }
}

void Drawing::State::Check(size_t page) const {
    if (page < 1 || page > pages.size())
        throw Error(name + ": no page " + std::to_string(page) + " (the drawing has " +
                    std::to_string(pages.size()) + ")");
}

Drawing::Drawing() : state_(std::make_unique<State>()) {}

Drawing::Drawing(const std::string& path, const Options& options) : Drawing() {
    state_->path = path;
    state_->name = path;
    state_->options = options;
    std::string why = CheckReadableFile(path);
    if (!why.empty())
        throw Error(path + ": " + why);
    CheckTaken(path, path, options);
}

Drawing Drawing::FromBytes(std::string bytes, const Options& options, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw Error("\"" + name + "\" cannot name a drawing (a file name without a folder)");
    Drawing drawing;
    drawing.state_->bytes = std::make_shared<const std::string>(std::move(bytes));
    drawing.state_->name = name;
    drawing.state_->options = options;
    InputPath input(std::string(), drawing.state_->bytes, name);
    CheckTaken(input.Path(), name, options);
    return drawing;
}

Drawing::~Drawing() = default;
Drawing::Drawing(Drawing&&) noexcept = default;
Drawing& Drawing::operator=(Drawing&&) noexcept = default;

size_t Drawing::PageCount() const {
    return state_->Count();
}

Size Drawing::PageSize(size_t page) const {
    const std::string& svg = Svg(page);
    return Size{RootLength(svg, "width"), RootLength(svg, "height")};
}

const std::string& Drawing::Svg(size_t page) const {
    state_->Need(std::max<size_t>(page, 1), std::max<size_t>(page, 1));
    state_->Check(page);
    return state_->pages[page - 1];
}

std::string Drawing::Png(size_t page, const PngOptions& options) const {
    const std::string& svg = Svg(page);
    RasterOptions pixels;
    pixels.width = options.width;
    pixels.dpi = options.dpi;
    if (!options.background.empty()) {
        try {
            pixels.background = ParseBackground(options.background);
        } catch (const std::exception& e) {
            throw Error(e.what());
        }
    }
    const RasterModule& raster = Raster();
    try {
        return raster.Png(svg, pixels);
    } catch (const std::exception& e) {
        throw Error(state_->name + ": page " + std::to_string(page) + ": " + e.what());
    }
}

std::string Drawing::Pdf(size_t first, size_t last) const {
    state_->Need(std::max<size_t>(first, 1), last);
    if (last == 0)
        last = state_->pages.size();
    state_->Check(first);
    state_->Check(last);
    if (first > last)
        throw Error(state_->name + ": no pages " + std::to_string(first) + " to " +
                    std::to_string(last));
    const RasterModule& raster = Raster();
    std::vector<std::string> chosen(state_->pages.begin() + std::ptrdiff_t(first - 1),
                                    state_->pages.begin() + std::ptrdiff_t(last));
    try {
        return RenderPdf(raster, chosen);
    } catch (const std::exception& e) {
        throw Error(state_->name + ": " + e.what());
    }
}

const std::vector<Warning>& Drawing::Warnings() const {
    state_->Need(0, 0);
    return state_->warnings;
}

std::string Drawing::Thumbnail() const {
    InputPath input(state_->path, state_->bytes, state_->name);
    try {
        return PreviewPng(input.Path());
    } catch (const MissingChunk&) {
        return std::string();
    } catch (...) {
        throw Error(state_->name + ": preview: " + DescribeCurrentException());
    }
}

std::string Drawing::Json(std::vector<Warning>* warnings) const {
    std::string text;
    Json([&text](const char* data, size_t size) { text.append(data, size); }, warnings);
    return text;
}

void Drawing::Json(const std::function<void(const char* data, size_t size)>& write,
                   std::vector<Warning>* warnings) const {
    ImportScope scope;
    InputPath input(state_->path, state_->bytes, state_->name);
    const PluginModule& module = Module(state_->options.plugin);
    ImportOptions reading = ImportFor(state_->options);
    if (warnings)
        reading.onWarning = [warnings](const std::string& w) {
            warnings->push_back(WarningOf(w, true));
        };
    try {
        FunctionOutput output(write);
        JsonWriter writer(&output, true);
        JsonDocumentSink<JsonWriter> sink(writer, reading.values);
        RunImport(module, input.Path(), reading, sink);
        writer.Finish();
    } catch (const Error&) {
        throw;
    } catch (...) {
        throw Error(state_->name + ": " + DescribeCurrentException());
    }
}

void Drawing::Walk(const std::function<void(const ModelItem&)>& visit) const {
    ImportScope scope;
    InputPath input(state_->path, state_->bytes, state_->name);
    const PluginModule& module = Module(state_->options.plugin);
    ImportOptions reading = ImportFor(state_->options);
    try {
        WalkSink sink(visit, reading.values);
        RunImport(module, input.Path(), reading, sink);
    } catch (const Error&) {
        throw;
    } catch (...) {
        throw Error(state_->name + ": " + DescribeCurrentException());
    }
}

} // namespace cdrconv
