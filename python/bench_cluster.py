"""Benchmarks of the Python side (a report, not a test): the cluster driver on
a LocalCluster against cdrconv batch, its scaling with the number of
workers, and Drawing(...).svg(1) against the svg command.

    PYTHONPATH=build/python python3 python/bench_cluster.py BUILD SAMPLES [FILES]
"""
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def wall(args, env=None):
    start = time.perf_counter()
    subprocess.run(args, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=env)
    return time.perf_counter() - start


def main():
    sys.path.insert(0, str(pathlib.Path(sys.argv[1]).resolve() / "python"))
    build = pathlib.Path(sys.argv[1]).resolve()
    samples = pathlib.Path(sys.argv[2]).resolve()
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    program = str(build / "bin" / "cdrconv")
    drawings = sorted(p for p in samples.iterdir() if p.suffix.lower() in (".cdr", ".cdt", ".pat"))
    env = dict(os.environ, PYTHONPATH=str(build / "python"))
    rows = []
    with tempfile.TemporaryDirectory(prefix="cdrconv-bench-") as scratch:
        inputs = pathlib.Path(scratch) / "in"
        inputs.mkdir()
        for n in range(count):
            source = drawings[n % len(drawings)]
            (inputs / f"{n:04d}-{source.name}").symlink_to(source)

        def batch(jobs):
            out = pathlib.Path(scratch) / f"batch-{jobs}"
            t = wall([program, "batch", "--to", "svg", "-j", str(jobs), "-o", str(out), str(inputs)])
            shutil.rmtree(out, ignore_errors=True)
            return t

        def cluster(workers):
            out = pathlib.Path(scratch) / f"cluster-{workers}"
            t = wall([sys.executable, "-m", "cdrconv.cluster", "--to", "svg", "-j", str(workers),
                      "-o", str(out), str(inputs)], env)
            shutil.rmtree(out, ignore_errors=True)
            return t

        def started(workers, runs=3):
            # On a cluster that is up already, as with --scheduler: the run alone.
            sys.path.insert(0, str(build / "python"))
            from distributed import Client
            from cdrconv import cluster as driver

            with driver._local_cluster(workers) as local, Client(local) as client:
                driver.run([str(inputs)], pathlib.Path(scratch) / "warm", "svg", client=client,
                           progress=False)
                times = []
                for n in range(runs):
                    out = pathlib.Path(scratch) / f"started-{workers}-{n}"
                    start = time.perf_counter()
                    driver.run([str(inputs)], out, "svg", client=client, progress=False)
                    times.append(time.perf_counter() - start)
                    shutil.rmtree(out, ignore_errors=True)
                return min(times)

        best = lambda f, arg, runs=3: min(f(arg) for _ in range(runs))  # noqa: E731
        batches = {j: best(batch, j) for j in (2, 4, 8)}
        whole = {w: best(cluster, w) for w in (2, 4, 8)}
        run_only = {w: started(w) for w in (2, 4, 8)}
        for n in (2, 4, 8):
            rows.append((f"cdrconv batch -j {n}", count / batches[n], ""))
        for n in (2, 4, 8):
            rows.append((f"cdrconv-cluster, {n} workers, with start", count / whole[n],
                         f"{batches[n] / whole[n]:.2f} x batch"))
        for n in (2, 4, 8):
            rows.append((f"cluster already up, {n} workers", count / run_only[n],
                         f"{batches[n] / run_only[n]:.2f} x batch"))
        scaling = "; ".join(
            f"{name}: 2->4 {t[2] / t[4]:.2f} x, 4->8 {t[4] / t[8]:.2f} x"
            for name, t in (("batch", batches), ("with start", whole), ("already up", run_only)))

    print(f"{count} files (the samples repeated) to SVG, files per second, best of 3:")
    for name, rate, note in rows:
        print(f"  {name:42s} {rate:8.1f}  {note}")
    print(f"  scaling (target >= 1.7 per doubling) {scaling}")

    import cdrconv

    camera = next(p for p in drawings if "CAMERA" in p.name)
    out = tempfile.mktemp(suffix=".svg")

    def python_svg():
        start = time.perf_counter()
        cdrconv.Drawing(camera).svg(1)
        return time.perf_counter() - start

    python_svg()
    py = statistics.median(python_svg() for _ in range(21))
    cli = statistics.median(wall([program, "svg", str(camera), "-o", out]) for _ in range(21))
    os.unlink(out)
    print(f"CAMERA page 1 to SVG, median of 21: Drawing().svg(1) {py * 1000:.1f} ms, "
          f"cdrconv svg {cli * 1000:.1f} ms: {py / cli:.2f} x (target <= 1.1)")


if __name__ == "__main__":
    main()
