"""One drawing of a cluster batch, converted in a process of its own so that a
crash or a runaway drawing ends this process alone, never the worker that
started it.

    python3 -m cdrconv._job < SPEC.json

SPEC: {"input": path, "output": folder, "stem": name, "to": "svg", "page": 0,
"all_pages": false, "all_layers": false, "width": 0, "dpi": 0,
"background": null, "strict": false, "first_page_only": false,
"charset": "WINDOWS-1252", "memory_limit": bytes or null}. The outputs are written into the folder, named as
cdrconv batch names them; standard output gets one JSON object: {"outputs":
[names], "warnings": [...]} and exit 0, or {"reason": "..."} and exit 1.
"""
import json
import os
import sys


def paged(to):
    return to in ("svg", "png")


def output_name(spec, page=None):
    """STEM.EXT, or STEM-N.EXT for a page asked for by number or of all pages."""
    if page is not None:
        return f"{spec['stem']}-{page}.{spec['to']}"
    if paged(spec["to"]) and spec.get("page"):
        return f"{spec['stem']}-{spec['page']}.{spec['to']}"
    return f"{spec['stem']}.{spec['to']}"


def warning_text(warning):
    # As the worker of cdrconv batch says them: damage is marked as such.
    return ("damaged: " if warning.damage else "") + warning.text


def write(folder, name, data):
    mode = "w" if isinstance(data, str) else "wb"
    with open(os.path.join(folder, name), mode, encoding="utf-8" if mode == "w" else None) as f:
        f.write(data)


def convert(spec):
    import cdrconv

    drawing = cdrconv.Drawing(spec["input"], charset=spec.get("charset") or "WINDOWS-1252",
                              all_layers=bool(spec.get("all_layers")),
                              strict=bool(spec.get("strict")),
                              first_page_only=bool(spec.get("first_page_only")))
    folder, to = spec["output"], spec["to"]
    written = []
    if to == "json":
        warnings = drawing._write_json(os.path.join(folder, output_name(spec)))
        written.append(output_name(spec))
    else:
        warnings = drawing.warnings
        if to == "pdf":
            write(folder, output_name(spec), drawing.pdf())
            written.append(output_name(spec))
        else:
            pages = range(1, drawing.page_count + 1) if spec.get("all_pages") else [
                spec.get("page") or 1]
            for n in pages:
                if to == "svg":
                    data = drawing.svg(n)
                else:
                    data = drawing.png(n, width=spec.get("width") or 0, dpi=spec.get("dpi") or 0.0,
                                       background=spec.get("background"))
                name = output_name(spec, n if spec.get("all_pages") else None)
                write(folder, name, data)
                written.append(name)
            warnings = drawing.warnings
    return {"outputs": written, "warnings": [warning_text(w) for w in warnings]}


def main():
    spec = json.load(sys.stdin)
    if spec.get("memory_limit"):
        import resource

        resource.setrlimit(resource.RLIMIT_AS, (spec["memory_limit"], spec["memory_limit"]))
    try:
        result = convert(spec)
    except Exception as e:  # cdrconv.Error, and what else the drawing caused
        reason = str(e)
        prefix = spec["input"] + ": "
        if reason.startswith(prefix):
            reason = reason[len(prefix):]
        if isinstance(e, MemoryError) and not reason:
            reason = "out of memory"
        if spec.get("memory_limit") and (isinstance(e, MemoryError) or "memory" in reason
                                         or "cannot open shared object" in reason):
            reason += f" (under a memory limit of {spec['memory_limit']} bytes)"
        json.dump({"reason": reason}, sys.stdout)
        return 1
    json.dump(result, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
