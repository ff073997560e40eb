// The module's entry point: the C table over the page drawing and the PDF
// writer. Whatever they throw ends here, as the reason a call failed.
#include "convert/raster/PageRaster.h"
#include "convert/raster/PdfDocument.h"
#include "convert/raster/RasterAbi.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>

struct CdrRasterPdf {
    convert::PdfWriter writer;
};

namespace {
void Put(CdrRasterSink sink, const std::string& bytes) {
    sink.append(sink.closure, bytes.data(), bytes.size());
}

// Runs work; on an exception writes its message to why and returns 0.
template <typename Work> int Guarded(CdrRasterSink why, Work&& work) {
    try {
        work();
        return 1;
    } catch (const std::bad_alloc&) {
        Put(why, "out of memory");
    } catch (const std::exception& e) {
        Put(why, e.what());
    } catch (...) {
        Put(why, "unknown error");
    }
    return 0;
}

int RenderPngPage(const char* svg, size_t size, const CdrRasterOptions* options, CdrRasterSink png,
                  CdrRasterSink why) {
    return Guarded(why,
                   [&] { Put(png, convert::RenderPng(std::string_view(svg, size), *options)); });
}

CdrRasterPdf* PdfNew() {
    return new (std::nothrow) CdrRasterPdf;
}

int PdfAddPage(CdrRasterPdf* pdf, const char* svg, size_t size, CdrRasterSink why) {
    return Guarded(why, [&] { pdf->writer.AddPage(std::string_view(svg, size)); });
}

int PdfFinish(CdrRasterPdf* pdf, CdrRasterSink out, CdrRasterSink why) {
    return Guarded(why, [&] { Put(out, pdf->writer.Finish()); });
}

void PdfFree(CdrRasterPdf* pdf) {
    delete pdf;
}

constexpr CdrRasterModule kModule = {
    CDR_RASTER_VERSION, RenderPngPage, PdfNew, PdfAddPage, PdfFinish, PdfFree,
};
} // namespace

extern "C" __attribute__((visibility("default"))) const CdrRasterModule* GetRasterModule() {
    return &kModule;
}
