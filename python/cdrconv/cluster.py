"""Batch conversion on a Dask cluster: the inputs, options, report lines and
summary of `cdrconv batch`, the work spread over Dask workers.

    python3 -m cdrconv.cluster --to svg -o out/ drawings/            # a LocalCluster
    cdrconv-cluster --scheduler tcp://HOST:8786 --to png -o out/ drawings/

From Python:

    from cdrconv.cluster import run
    result = run(["drawings/"], "out", "svg", scheduler="tcp://HOST:8786")
    result.exit_code, result.summary, result.lines

Each drawing travels to a worker as bytes and is converted there in a process
of its own (forked from a server that has the library loaded, `python3 -m
cdrconv._job --serve`), so that a drawing that crashes, runs out of memory
(--memory-limit) or of time (--timeout) fails alone; the
outputs come back to this process and are written here, each under a hidden
name and then renamed (pages of one drawing all together, page 1 last),
unless --shared-output lets the workers write into a folder they all see.
A worker that dies has its drawings done again by the others (Dask's own
retries), or reported failed.
"""
import argparse
import errno
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import warnings
from dataclasses import dataclass, field

from . import _cdrconv

PROGRAM = "cdrconv-cluster"


# --- on the worker ---------------------------------------------------------------


def _collect_pages(folder, names):
    return [(name, open(os.path.join(folder, name), "rb").read()) for name in names]


def _move_in_order(stage, names, outdir):
    """Moves the files into outdir, page 1 (the first name) last, so that it
    being there means all are; the paths moved."""
    order = names[1:] + names[:1]
    for name in order:
        os.replace(os.path.join(stage, name), os.path.join(outdir, name))
    return [os.path.join(outdir, name) for name in names]


def _package_environment():
    """The environment for processes that must import this package as this
    process does, wherever it was installed or put on the path."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    env = dict(os.environ)
    paths = [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p]
    if root not in paths:
        env["PYTHONPATH"] = os.pathsep.join([root] + paths)
    return env


# One conversion server per worker thread: a process that has loaded the
# library once and forks a child for each drawing (python3 -m cdrconv._job
# --serve). It outlives the drawings; when it is gone, the next drawing
# starts another.
_servers = threading.local()


def _server():
    server = getattr(_servers, "process", None)
    if server is None or server.poll() is not None:
        server = subprocess.Popen([sys.executable, "-m", "cdrconv._job", "--serve"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                  env=_package_environment(), start_new_session=True)
        _servers.process = server
    return server


def _ask_server(order):
    server = _server()
    try:
        server.stdin.write(json.dumps(order) + "\n")
        server.stdin.flush()
        answer = server.stdout.readline()
    except (BrokenPipeError, OSError):
        answer = ""
    if not answer:
        server.kill()
        server.wait()
        return {"reason": "the conversion process ended (exit "
                          f"{server.returncode}) before it answered"}
    return json.loads(answer)


def convert_on_worker(job, data):
    """Converts one drawing (job: what _job needs, with "name", "timeout",
    "memory_limit" and, for shared output, "shared_dir") from its bytes;
    returns {"status", "outputs", "warnings", "reason", "seconds"}, outputs
    as (name, bytes) pairs, or as the paths written with shared output."""
    start = time.monotonic()
    result = {"status": "failed", "outputs": [], "warnings": [], "reason": "", "seconds": 0.0}
    shared = job.get("shared_dir")
    with tempfile.TemporaryDirectory(prefix="cdrconv-cluster-") as scratch:
        path = os.path.join(scratch, job["name"])
        with open(path, "wb") as f:
            f.write(data)
        if shared:
            os.makedirs(shared, exist_ok=True)
            out = tempfile.mkdtemp(prefix="." + job["order"]["stem"] + ".", dir=shared)
        else:
            out = os.path.join(scratch, "out")
            os.mkdir(out)
        try:
            answer = _ask_server(dict(job["order"], input=path, output=out,
                                      memory_limit=job.get("memory_limit"),
                                      timeout=job.get("timeout")))
            if "outputs" not in answer:
                result["reason"] = answer.get("reason") or "conversion failed"
                return result
            names = answer["outputs"]
            if shared:
                result["outputs"] = _move_in_order(out, names, shared)
            else:
                result["outputs"] = _collect_pages(out, names)
            result["warnings"] = answer.get("warnings", [])
            result["status"] = "converted"
            return result
        finally:
            result["seconds"] = time.monotonic() - start
            if shared:
                shutil.rmtree(out, ignore_errors=True)


def convert_many_on_worker(chunk):
    """convert_on_worker for each (job, bytes) of the chunk, in order."""
    return [convert_on_worker(job, data) for job, data in chunk]


# --- in the driver ---------------------------------------------------------------


@dataclass
class Result:
    """What a batch came to: one report line (a dict) per input, in the order
    they ended; the summary line; the exit status (1 when any failed)."""
    lines: list = field(default_factory=list)
    summary: str = ""
    exit_code: int = 0


class _Report:
    def __init__(self, path):
        self.file = open(path, "w", encoding="utf-8") if path else None
        self.lines = []

    def add(self, status, input, outputs=(), warnings=(), reason="", seconds=0.0):
        line = _cdrconv._report_line(status, input, list(outputs), list(warnings), reason,
                                     float(seconds))
        self.lines.append(json.loads(line))
        if self.file:
            self.file.write(line + "\n")
            self.file.flush()
        return self.lines[-1]

    def close(self):
        if self.file:
            self.file.close()


def _write_outputs(outdir, pages):
    """Writes (name, bytes) pairs into outdir under hidden names first, then
    renames them in, page 1 (the first) last; nothing half-written is ever
    left."""
    hidden = []
    try:
        for name, data in pages:
            fd, temp = tempfile.mkstemp(prefix=f".{name}.", dir=outdir)
            hidden.append(temp)
            with os.fdopen(fd, "wb") as f:
                f.write(data)
            os.chmod(temp, 0o666 & ~_umask())
        order = list(range(1, len(pages))) + [0]
        for i in order:
            os.replace(hidden[i], os.path.join(outdir, pages[i][0]))
            hidden[i] = None
        return [os.path.join(outdir, name) for name, _ in pages]
    finally:
        for temp in hidden:
            if temp:
                try:
                    os.unlink(temp)
                except OSError:
                    pass


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def _say(subject, text):
    """One line on standard error, as cdrconv says it: a control character in
    the file name or the reason (a name may hold a newline or a terminal's
    escape) is written as \\xNN, so that the message stays one line."""
    def escaped(s):
        return _cdrconv._escape_controls(os.fsencode(s))

    head = b"cdrconv: " + escaped(subject) if subject else PROGRAM.encode()
    line = head + b": " + escaped(text) + b"\n"
    out = getattr(sys.stderr, "buffer", None)
    if out is None:  # a stream of text alone: the bytes that are no UTF-8 as \\xNN
        sys.stderr.write(line.decode("utf-8", "backslashreplace"))
        sys.stderr.flush()
        return
    sys.stderr.flush()  # what was written as text goes first
    out.write(line)
    out.flush()


def _memory_bytes(text):
    if text is None or isinstance(text, int):
        return text
    units = {"k": 1 << 10, "m": 1 << 20, "g": 1 << 30, "t": 1 << 40}
    t = text.strip().lower().rstrip("b")
    scale = units.get(t[-1:], 1)
    number = float(t[:-1] if t[-1:] in units else t)
    if number <= 0:
        raise ValueError(text)
    return int(number * scale)


# How long the first local worker may take to come up.
WORKER_START_SECONDS = 60


class WorkerStartError(RuntimeError):
    """The local workers could not start (or not in time)."""


def _worker_can_start():
    """Nothing: that a process could run it means it found this package."""


def _check_worker_start():
    """Starts one process as Dask starts a local worker (a fresh interpreter
    that imports the main module, then this package, to run a task), so that
    a worker that cannot start is said once instead of being started again
    and again by its nanny; its error output is kept for the message."""
    from distributed.utils import get_mp_context

    from cdrconv.cluster import _worker_can_start as probe

    with tempfile.TemporaryFile() as said:
        sys.stderr.flush()
        saved = os.dup(2)
        try:
            os.dup2(said.fileno(), 2)
            process = get_mp_context().Process(target=probe, daemon=True)
            process.start()
            process.join(WORKER_START_SECONDS)
        finally:
            os.dup2(saved, 2)
            os.close(saved)
        if process.is_alive():
            process.kill()
            process.join()
            raise WorkerStartError(f"a local worker did not start in {WORKER_START_SECONDS} s")
        if process.exitcode != 0:
            said.seek(0)
            lines = [l for l in said.read().decode("utf-8", "replace").splitlines() if l.strip()]
            why = lines[-1].strip() if lines else f"exit {process.exitcode}"
            raise WorkerStartError(f"a local worker cannot start ({why}): can a new "
                                   f"{sys.executable} import the cdrconv package and the "
                                   "main module?")


def _local_cluster(workers):
    from distributed import LocalCluster

    # The worker processes start afresh and must find the package too.
    os.environ["PYTHONPATH"] = _package_environment()["PYTHONPATH"]
    _check_worker_start()
    return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                        dashboard_address=":0", silence_logs=40)


def run(inputs, output, to, *, page=0, all_pages=False, all_layers=False, width=0, dpi=0.0,
        background=None, skip_existing=False, report=None, strict=False, pages=None,
        charset=None, scheduler=None, workers=None, shared_output=False, timeout=None,
        memory_limit=None, client=None, progress=True):
    """Converts the drawings inputs name (files, or folders searched as
    cdrconv batch searches them) to `to` (svg, png, pdf, json) in the folder
    output, on the Dask cluster at scheduler (tcp://HOST:PORT), on client,
    or on a LocalCluster of workers single-threaded processes (default: one
    per processor). The other options are those of cdrconv batch, plus
    timeout (seconds) and memory_limit (bytes or "2G") per drawing. Returns
    a Result; raises ValueError for options that do not fit."""
    if to not in ("svg", "png", "pdf", "json"):
        raise ValueError(f"--to: {to!r} is not one of svg, json, png, pdf")
    if page and all_pages:
        raise ValueError("--page and --all-pages exclude each other")
    if width and dpi:
        raise ValueError("--width and --dpi exclude each other")
    if pages not in (None, "first", "all"):
        raise ValueError("--pages: first or all")
    memory_limit = _memory_bytes(memory_limit)
    result = Result()
    files, missing = _cdrconv._collect_drawings([os.fspath(i) for i in inputs])
    if not files and not missing:
        _say("", f"no drawings found in {len(inputs)} input" + ("" if len(inputs) == 1 else "s"))
        result.exit_code = 1
        return result
    output = os.fspath(output)
    try:
        os.makedirs(output, exist_ok=True)
    except OSError as e:
        _say(output, e.strerror)
        result.exit_code = 1
        return result
    try:
        lines = _Report(report)
    except OSError as e:
        _say(report, "cannot write the report: " + e.strerror)
        result.exit_code = 1
        return result
    for m in missing:
        _say(m, os.strerror(errno.ENOENT))
        lines.add("failed", m, reason=os.strerror(errno.ENOENT))

    paged = to in ("svg", "png")
    order = {"to": to, "page": page if paged else 0, "all_pages": all_pages and paged,
            "all_layers": all_layers, "width": width, "dpi": dpi, "background": background,
            "strict": strict, "first_page_only": pages == "first", "charset": charset}
    jobs = []
    for input, stem in zip(files, _cdrconv._output_stems(files)):
        number = f"-{max(page, 1)}" if paged and (all_pages or page) else ""
        first = os.path.join(output, f"{stem}{number}.{to}")
        if skip_existing and _cdrconv._is_fresh(first, input):
            outputs = [first]
            for n in range(2, 1 << 30) if all_pages and paged else ():
                later = os.path.join(output, f"{stem}-{n}.{to}")
                if not os.path.exists(later):
                    break
                outputs.append(later)
            lines.add("skipped", input, outputs)
            continue
        job = {"order": dict(order, stem=stem), "name": os.path.basename(input), "input": input,
               "timeout": timeout, "memory_limit": memory_limit}
        if shared_output:
            job["shared_dir"] = os.path.abspath(output)
        jobs.append(job)

    cluster = None
    own_client = client is None
    bar = _cdrconv._Progress(len(jobs)) if progress else None
    done = failed = 0
    futures = {}
    try:
        if jobs:
            from distributed import Client, as_completed

            # By its importable name, also when this file runs as __main__,
            # so that workers import it rather than receive a copy.
            from cdrconv.cluster import convert_many_on_worker as task

            # The drawings travel in their tasks on purpose: the scheduler then
            # keeps them, and gives a dead worker's drawings to another.
            warnings.filterwarnings("ignore", message="Large object of size")

            if client is None:
                if scheduler:
                    client = Client(scheduler)
                else:
                    cluster = _local_cluster(workers or os.cpu_count() or 1)
                    client = Client(cluster)
                    try:
                        client.wait_for_workers(1, timeout=WORKER_START_SECONDS)
                    except (TimeoutError, OSError) as e:
                        raise WorkerStartError(f"no local worker started in "
                                               f"{WORKER_START_SECONDS} s") from e
            # Tasks go out a couple per worker thread at a time, so that the
            # bytes in flight stay bounded whatever the size of the batch.
            threads = sum(client.nthreads().values()) or 1
            window = 2 * threads
            queue = list(reversed(jobs))
            pending = as_completed()
            tasks = 0

            def submit():
                """Sends the next few drawings as one task: fewer, larger
                tasks while many wait, one at a time towards the end."""
                nonlocal tasks
                size = max(1, min(16, len(queue) // (4 * threads)))
                chunk, unread, weight = [], [], 0
                while queue and len(chunk) < size and weight < (16 << 20):
                    job = queue.pop()
                    try:
                        with open(job["input"], "rb") as f:
                            data = f.read()
                    except OSError as e:
                        unread.append((job, e.strerror))
                        continue
                    chunk.append((job, data))
                    weight += len(data)
                if chunk:
                    tasks += 1
                    future = client.submit(task, chunk, pure=False,
                                           key=f"cdrconv-{tasks}-{chunk[0][0]['order']['stem']}")
                    futures[future] = [job for job, _ in chunk]
                    pending.add(future)
                return chunk, unread

            def conclude(job, outcome):
                nonlocal done, failed
                done += 1
                if bar:
                    bar.clear()
                if outcome["status"] == "failed":
                    failed += 1
                    _say(job["input"], outcome["reason"])
                for w in outcome["warnings"]:
                    _say(job["input"], "warning: " + w)
                lines.add(outcome["status"], job["input"], outcome["outputs"],
                          outcome["warnings"], outcome["reason"], outcome["seconds"])
                if bar:
                    bar.update(done, failed, "")

            def fill():
                while queue and len(futures) < window:
                    chunk, unread = submit()
                    for job, why in unread:
                        conclude(job, {"status": "failed", "outputs": [], "warnings": [],
                                       "reason": why, "seconds": 0.0})
                    if chunk and bar:
                        bar.update(done, failed, chunk[0][0]["input"])

            if bar:
                bar.update(0, 0, "")
            fill()
            for future in pending:
                chunk = futures.pop(future)
                try:
                    outcomes = future.result()
                except Exception as e:  # the worker died each time it took these drawings
                    outcomes = [{"status": "failed", "outputs": [], "warnings": [],
                                 "seconds": 0.0,
                                 "reason": f"lost with its worker: {type(e).__name__}: {e}"}
                                for _ in chunk]
                future.release()
                for job, outcome in zip(chunk, outcomes):
                    if shared_output:  # named as given, as by cdrconv batch
                        outcome["outputs"] = [os.path.join(output, os.path.basename(p))
                                              for p in outcome["outputs"]]
                    elif outcome["status"] == "converted":
                        try:
                            outcome["outputs"] = _write_outputs(output, outcome["outputs"])
                        except OSError as e:
                            outcome.update(status="failed", outputs=[],
                                           reason=f"cannot write: {e.strerror}")
                    conclude(job, outcome)
                fill()
    except WorkerStartError as e:
        # Said once, before any drawing went out; each still has its line.
        _say("", str(e))
        for job in jobs:
            lines.add("failed", job["input"], [], [], str(e), 0.0)
        result.exit_code = 1
    except KeyboardInterrupt:
        if bar:
            bar.clear()
        if client is not None and futures:
            client.cancel(list(futures))
        _say("", "interrupted: " + f"{done} of {len(jobs)} done")
        result.exit_code = 130
    finally:
        if bar:
            bar.clear()
        if own_client and client is not None:
            client.close()
        if cluster is not None:
            cluster.close()
        lines.close()
    result.lines = lines.lines
    result.summary = _cdrconv._summary(result.lines)
    if result.exit_code == 0:
        result.exit_code = 1 if any(l["status"] == "failed" for l in result.lines) else 0
    print(result.summary, file=sys.stderr, flush=True)
    return result


def _parser():
    p = argparse.ArgumentParser(
        prog=PROGRAM, description="Converts many drawings on a Dask cluster, as cdrconv batch "
        "does on one machine: the same options, report lines and summary.")
    p.add_argument("inputs", nargs="+", metavar="INPUT",
                   help="drawings, or folders searched for .cdr, .cdt and .pat files")
    p.add_argument("--to", required=True, choices=["svg", "json", "png", "pdf"],
                   help="what to write")
    p.add_argument("-o", "--output", required=True, help="the folder to write into")
    pages = p.add_mutually_exclusive_group()
    pages.add_argument("--page", type=int, default=0, help="the page to draw, from 1 (default 1)")
    pages.add_argument("--all-pages", action="store_true",
                       help="svg and png: every page, as STEM-N.svg or STEM-N.png")
    p.add_argument("--all-layers", action="store_true", help="draw hidden layers too")
    size = p.add_mutually_exclusive_group()
    size.add_argument("--width", type=int, default=0, help="the width in pixels")
    size.add_argument("--dpi", type=float, default=0.0, help="pixels per inch (default 96)")
    p.add_argument("--background", help="the colour under the page (default transparent)")
    p.add_argument("--skip-existing", action="store_true",
                   help="keep an output that is newer than its drawing")
    p.add_argument("--report", help="write one JSON line per drawing to this file")
    p.add_argument("--strict", action="store_true", help="refuse a damaged drawing")
    p.add_argument("--pages", choices=["first", "all"], help="the pages to import")
    p.add_argument("--charset", help="the character set of 8-bit texts (default WINDOWS-1252)")
    p.add_argument("--scheduler", help="join the Dask cluster at tcp://HOST:PORT "
                   "(default: a LocalCluster on this machine)")
    p.add_argument("-j", "--workers", type=int, help="LocalCluster workers (default: one per "
                   "processor)")
    p.add_argument("--shared-output", action="store_true",
                   help="the workers write the outputs (the folder is the same path on all)")
    p.add_argument("--timeout", type=float, help="seconds a drawing may take")
    p.add_argument("--memory-limit", help="memory one drawing's conversion may use (e.g. 2G)")
    return p


def main(argv=None):
    args = _parser().parse_args(argv)
    for name in ("page", "width", "workers"):
        value = getattr(args, name)
        if value is not None and value < 0 or (name == "workers" and value == 0):
            _parser().error(f"--{name} must be positive")
    if args.dpi < 0 or (args.timeout is not None and args.timeout <= 0):
        _parser().error("--dpi and --timeout must be positive")
    try:
        _memory_bytes(args.memory_limit)
    except ValueError:
        _parser().error(f"--memory-limit: {args.memory_limit!r} is not a size")
    try:
        result = run(args.inputs, args.output, args.to, page=args.page, all_pages=args.all_pages,
                     all_layers=args.all_layers, width=args.width, dpi=args.dpi,
                     background=args.background, skip_existing=args.skip_existing,
                     report=args.report, strict=args.strict, pages=args.pages,
                     charset=args.charset, scheduler=args.scheduler, workers=args.workers,
                     shared_output=args.shared_output, timeout=args.timeout,
                     memory_limit=args.memory_limit)
    except ValueError as e:
        _parser().error(str(e))
    except OSError as e:  # the scheduler cannot be reached, ...
        _say("", str(e))
        return 1
    return result.exit_code


if __name__ == "__main__":
    sys.exit(main())
