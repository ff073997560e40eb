"""The drawings of a cluster batch, each converted in a process of its own so
that a crash or a runaway drawing ends that process alone, never the worker
that asked for it.

    python3 -m cdrconv._job < SPEC.json      one drawing, in this process
    python3 -m cdrconv._job --serve          SPEC lines in, result lines out,
                                             each drawing in a forked child

SPEC: {"input": path, "output": folder, "stem": name, "to": "svg", "page": 0,
"all_pages": false, "all_layers": false, "width": 0, "dpi": 0,
"background": null, "strict": false, "first_page_only": false,
"charset": "WINDOWS-1252", "memory_limit": bytes or null, "timeout": seconds
or null}. The outputs are written into the folder, named as
cdrconv batch names them; standard output gets one JSON object: {"outputs":
[names], "warnings": [...]} and exit 0, or {"reason": "..."} and exit 1.
"""
import json
import os
import sys


def paged(to):
    return to in ("svg", "png")


def output_name(order, page=None):
    """STEM.EXT, or STEM-N.EXT for a page asked for by number or of all pages."""
    if page is not None:
        return f"{order['stem']}-{page}.{order['to']}"
    if paged(order["to"]) and order.get("page"):
        return f"{order['stem']}-{order['page']}.{order['to']}"
    return f"{order['stem']}.{order['to']}"


def warning_text(warning):
    # As the worker of cdrconv batch says them: damage is marked as such.
    return ("damaged: " if warning.damage else "") + warning.text


def write(folder, name, data):
    mode = "w" if isinstance(data, str) else "wb"
    with open(os.path.join(folder, name), mode, encoding="utf-8" if mode == "w" else None) as f:
        f.write(data)


def convert(order):
    import cdrconv

    drawing = cdrconv.Drawing(order["input"], charset=order.get("charset") or "WINDOWS-1252",
                              all_layers=bool(order.get("all_layers")),
                              strict=bool(order.get("strict")),
                              first_page_only=bool(order.get("first_page_only")))
    folder, to = order["output"], order["to"]
    written = []
    if to == "json":
        warnings = drawing._write_json(os.path.join(folder, output_name(order)))
        written.append(output_name(order))
    else:
        warnings = drawing.warnings
        if to == "pdf":
            write(folder, output_name(order), drawing.pdf())
            written.append(output_name(order))
        else:
            pages = range(1, drawing.page_count + 1) if order.get("all_pages") else [
                order.get("page") or 1]
            for n in pages:
                if to == "svg":
                    data = drawing.svg(n)
                else:
                    data = drawing.png(n, width=order.get("width") or 0, dpi=order.get("dpi") or 0.0,
                                       background=order.get("background"))
                name = output_name(order, n if order.get("all_pages") else None)
                write(folder, name, data)
                written.append(name)
            warnings = drawing.warnings
    return {"outputs": written, "warnings": [warning_text(w) for w in warnings]}


def convert_here(order):
    """Converts in this process: {"outputs", "warnings"} or {"reason"}."""
    limit = order.get("memory_limit")
    if limit:
        import resource

        # On top of what the process has mapped already (the interpreter and
        # the libraries, shared with the server it was forked from).
        with open("/proc/self/statm") as f:
            mapped = int(f.read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
        resource.setrlimit(resource.RLIMIT_AS, (mapped + limit, mapped + limit))
    try:
        return convert(order)
    except Exception as e:  # cdrconv.Error, and what else the drawing caused
        reason = str(e)
        prefix = order["input"] + ": "
        if reason.startswith(prefix):
            reason = reason[len(prefix):]
        if isinstance(e, MemoryError) and not reason:
            reason = "out of memory"
        if limit and (isinstance(e, MemoryError) or "memory" in reason
                      or "cannot open shared object" in reason):
            reason += f" (under a memory limit of {limit} bytes)"
        return {"reason": reason}


def convert_forked(order):
    """Converts in a child forked for this drawing alone, which a crash or
    the timeout ends without touching this process."""
    import signal
    import time

    result_path = os.path.join(order["output"], ".result.json")
    timeout = order.get("timeout")
    child = os.fork()
    if child == 0:
        code = 1
        try:
            result = convert_here(order)
            with open(result_path, "w") as f:
                json.dump(result, f)
            code = 0
        finally:
            os._exit(code)
    pidfd = os.pidfd_open(child)
    try:
        import select

        ready, _, _ = select.select([pidfd], [], [], timeout)
        if not ready:
            os.kill(child, signal.SIGKILL)
            os.waitpid(child, 0)
            return {"reason": f"timed out after {timeout:g} s"}
        _, status = os.waitpid(child, 0)
    finally:
        os.close(pidfd)
    if os.WIFSIGNALED(status):
        return {"reason": "worker ended by " + signal.Signals(os.WTERMSIG(status)).name}
    try:
        with open(result_path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {"reason": f"conversion failed (exit {os.waitstatus_to_exitcode(status)})"}
    finally:
        try:
            os.unlink(result_path)
        except OSError:
            pass


def serve():
    """One order per line in, one result per line out, each drawing in a
    child of its own; the library, the plug-in and the interpreter are
    loaded once, here, and shared with every child."""
    import cdrconv

    try:
        cdrconv.probe("/dev/null")  # loads the plug-in before the first fork
    except cdrconv.Error:
        pass
    for line in sys.stdin:
        result = convert_forked(json.loads(line))
        sys.stdout.write(json.dumps(result) + "\n")
        sys.stdout.flush()
    return 0


def main():
    if sys.argv[1:] == ["--serve"]:
        return serve()
    order = json.load(sys.stdin)
    result = convert_here(order)
    json.dump(result, sys.stdout)
    return 0 if "outputs" in result else 1


if __name__ == "__main__":
    sys.exit(main())
