#pragma once
/* The drawing module's one entry point, in plain C: the converter loads the
   module only for the commands that draw pixels or PDF, and nothing but this
   table crosses between the two. No exception and no allocation crosses it:
   the module writes what it makes, or why it failed, through a sink the
   caller owns. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The symbol the converter looks up, and the table layout it expects. */
#define CDR_RASTER_ENTRY "GetRasterModule"
#define CDR_RASTER_VERSION 1u

/* Bytes handed to the caller a piece at a time. */
typedef struct CdrRasterSink {
    void* closure;
    void (*append)(void* closure, const char* data, size_t size);
} CdrRasterSink;

typedef struct CdrRasterOptions {
    int width;       /* pixels across; 0: from the resolution */
    double dpi;      /* 0: 96 (a point is 96/72 pixels) */
    int longestSide; /* pixels along the longer side; wins over both */
    int opaque;      /* 0: transparent; else drawn on red, green, blue (0 to 1) */
    double red, green, blue;
} CdrRasterOptions;

typedef struct CdrRasterPdf CdrRasterPdf;

/* Every function that can fail returns 1 when it did its work, else 0 with
   the reason, a message for the user, written to why. */
typedef struct CdrRasterModule {
    uint32_t version; /* CDR_RASTER_VERSION */
    /* One SVG page as a PNG file (8-bit RGBA) written to png. */
    int (*renderPng)(const char* svg, size_t size, const CdrRasterOptions* options,
                     CdrRasterSink png, CdrRasterSink why);
    /* A PDF made a page at a time; NULL only when out of memory. */
    CdrRasterPdf* (*pdfNew)(void);
    /* After a failure the document takes no more pages. */
    int (*pdfAddPage)(CdrRasterPdf* pdf, const char* svg, size_t size, CdrRasterSink why);
    /* The whole file written to out; fails with no page, or after a failure. */
    int (*pdfFinish)(CdrRasterPdf* pdf, CdrRasterSink out, CdrRasterSink why);
    void (*pdfFree)(CdrRasterPdf* pdf);
} CdrRasterModule;

typedef const CdrRasterModule* (*CdrRasterEntryFn)(void);

#ifdef __cplusplus
}
#endif
