"""CorelDRAW 5-10 drawings from Python: pages as SVG, PNG and PDF, the stored
preview, the import as JSON, and the document model as Python objects.

    import cdrconv
    drawing = cdrconv.Drawing("a.cdr")          # or Drawing(data) for bytes
    for n in range(1, drawing.page_count + 1):
        open(f"page-{n}.svg", "w").write(drawing.svg(n))
    png = drawing.png(1, width=800, background="white")

The reader imports one drawing at a time per process (the module lets go of
the interpreter's lock while it works, but imports wait for each other):
convert in parallel with processes, or with cdrconv.cluster on Dask.
"""
from ._cdrconv import (  # noqa: F401
    VERSION_MAJOR,
    VERSION_MINOR,
    Drawing,
    Element,
    ElementIterator,
    Error,
    Value,
    Warning,
    __version__,
    probe,
    version,
)

__all__ = ["Drawing", "Element", "Error", "Value", "Warning", "probe", "version",
           "VERSION_MAJOR", "VERSION_MINOR", "__version__"]
