"""The cluster driver against a real Dask scheduler and two workers started
here on 127.0.0.1 (and once on a LocalCluster): what cdrconv batch gives,
hostile drawings failing alone, a worker killed in the middle, Ctrl-C."""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

import pytest

distributed = pytest.importorskip("distributed")

from cdrconv import cluster  # noqa: E402


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


class DaskCluster:
    """A scheduler and two single-threaded workers without nannies, each in a
    process group of its own so that it can be killed outright."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.workers = []
        file = folder / "scheduler.json"
        self.scheduler = self.start(["dask", "scheduler", "--host", "127.0.0.1", "--port", "0",
                                     "--no-dashboard", "--scheduler-file", str(file)], "scheduler")
        deadline = time.monotonic() + 60
        while not file.exists() or not file.read_text().strip():
            assert time.monotonic() < deadline, "the scheduler did not start"
            assert self.scheduler.poll() is None, (folder / "scheduler.log").read_text()
            time.sleep(0.1)
        time.sleep(0.2)  # the file is written whole, but give it a moment
        self.address = json.loads(file.read_text())["address"]
        for n in range(2):
            self.workers.append(self.start(
                ["dask", "worker", self.address, "--host", "127.0.0.1", "--nthreads", "1",
                 "--no-nanny", "--no-dashboard", "--name", f"w{n}",
                 "--local-directory", str(folder / f"w{n}")], f"worker-{n}"))
        with distributed.Client(self.address, timeout=30) as client:
            client.wait_for_workers(2, timeout=60)

    def start(self, args, name):
        log = open(self.folder / f"{name}.log", "w")
        p = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(p)
        return p

    def close(self):
        for p in reversed(self.processes):
            stop(p)


@pytest.fixture(scope="module")
def dask_cluster(tmp_path_factory):
    c = DaskCluster(tmp_path_factory.mktemp("dask"))
    try:
        yield c
    finally:
        c.close()
    assert all(p.poll() is not None for p in c.processes)


def comparable(report, output):
    """The report lines by input, without the times and with the output
    folder named alike."""
    lines = {}
    for text in report.read_text().splitlines():
        line = json.loads(text)
        del line["seconds"]
        line["outputs"] = [os.path.relpath(o, output) for o in line["outputs"]]
        lines[line["input"]] = line
    return lines


def hostile(folder, examples):
    """A file that is no drawing and one cut short (named with a newline and
    a terminal's escape), beside a good one."""
    folder.mkdir()
    (folder / "words.cdr").write_bytes(b"RIFF\x10\x00\x00\x00CDR7 but not really")
    data = examples["showcase-v7.cdr"].read_bytes()
    (folder / "cut\n\x1b[2J.cdr").write_bytes(data[: len(data) * 9 // 10])
    shutil.copy(examples["showcase-v5.cdr"], folder / "good.cdr")
    return folder


def test_gives_what_cdrconv_batch_gives(dask_cluster, examples, tmp_path, cdrconv_program):
    inputs = [str(hostile(tmp_path / "in", examples)), str(examples["showcase-v9-compressed.cdr"]),
              str(tmp_path / "missing.cdr")]
    common = ["--to", "svg", "--all-pages"]
    batch_out, cluster_out = tmp_path / "batch", tmp_path / "cluster"
    batch_out.mkdir()
    batch = subprocess.run([cdrconv_program, "batch", *common, "-o", str(batch_out), "--report",
                            str(batch_out / "r.jsonl"), *inputs], capture_output=True, text=True)
    run = subprocess.run([sys.executable, "-m", "cdrconv.cluster", *common, "-o",
                          str(cluster_out), "--report", str(tmp_path / "r.jsonl"), "--scheduler",
                          dask_cluster.address, *inputs], capture_output=True, text=True,
                         timeout=120)
    assert (batch.returncode, run.returncode) == (1, 1), run.stderr
    assert run.stderr.splitlines()[-1] == batch.stderr.splitlines()[-1] == \
        "3 converted, 1 with damage, 2 failed"
    # The same messages, each one line, a file name's controls escaped alike.
    assert sorted(run.stderr.splitlines()) == sorted(batch.stderr.splitlines())
    assert any("cut\\x0a\\x1b[2J.cdr: warning: " in line for line in run.stderr.splitlines())
    assert comparable(tmp_path / "r.jsonl", cluster_out) == comparable(batch_out / "r.jsonl",
                                                                        batch_out)
    (batch_out / "r.jsonl").unlink()
    assert sorted(os.listdir(cluster_out)) == sorted(os.listdir(batch_out))
    for name in os.listdir(batch_out):
        assert (cluster_out / name).read_bytes() == (batch_out / name).read_bytes(), name
    # Run again: what is there and newer is kept, as by cdrconv batch.
    again = cluster.run(inputs[:2], cluster_out, "svg", all_pages=True, skip_existing=True,
                        scheduler=dask_cluster.address, progress=False)
    assert [l["status"] for l in again.lines].count("skipped") == 3
    assert again.summary == "0 converted, 1 failed, 3 skipped"


def test_a_runaway_or_slow_drawing_fails_alone(dask_cluster, examples, tmp_path):
    inputs = [str(examples["showcase-v7.cdr"])]
    tight = cluster.run(inputs, tmp_path / "a", "png", memory_limit="8M",
                        scheduler=dask_cluster.address, progress=False)
    assert tight.exit_code == 1 and tight.lines[0]["status"] == "failed"
    assert tight.lines[0]["reason"]
    slow = cluster.run(inputs, tmp_path / "b", "json", timeout=0.001,
                       scheduler=dask_cluster.address, progress=False)
    assert slow.lines[0]["reason"] == "timed out after 0.001 s"
    # The workers are all still there, and convert the next drawing.
    with distributed.Client(dask_cluster.address) as client:
        assert len(client.nthreads()) == 2
    fine = cluster.run(inputs, tmp_path / "c", "pdf", scheduler=dask_cluster.address,
                       progress=False)
    assert (fine.exit_code, fine.summary) == (0, "1 converted, 0 failed")
    assert (tmp_path / "c" / "showcase-v7.pdf").read_bytes().startswith(b"%PDF")
    assert not [n for n in os.listdir(tmp_path / "c") if n.startswith(".")]


def test_workers_write_into_a_shared_folder(dask_cluster, examples, tmp_path):
    inputs = [str(examples["showcase-v7.cdr"]), str(examples["showcase-v9-compressed.cdr"])]
    here = cluster.run(inputs, tmp_path / "here", "png", all_pages=True, width=40,
                       scheduler=dask_cluster.address, progress=False)
    shared = cluster.run(inputs, tmp_path / "shared", "png", all_pages=True, width=40,
                         shared_output=True, scheduler=dask_cluster.address, progress=False)
    assert shared.exit_code == here.exit_code == 0
    names = sorted(os.listdir(tmp_path / "shared"))
    assert names == sorted(os.listdir(tmp_path / "here")) == [
        "showcase-v7-1.png", "showcase-v7-2.png", "showcase-v9-compressed-1.png",
        "showcase-v9-compressed-2.png"]
    for name in names:
        assert (tmp_path / "shared" / name).read_bytes() == (tmp_path / "here" / name).read_bytes()
    by_input = lambda r: {l["input"]: [os.path.basename(o) for o in l["outputs"]]  # noqa: E731
                          for l in r.lines}
    assert by_input(shared) == by_input(here)


def big_inputs(folder, build_dir, count):
    generator = build_dir / "bin" / "cdr_bench_gen"
    if not generator.exists():
        pytest.skip("no drawing generator in this build")
    folder.mkdir()
    first = folder / "big-0.cdr"
    subprocess.run([str(generator), "--version", "7", "--objects", "40000", "-o", str(first)],
                   check=True, stdout=subprocess.DEVNULL)
    for n in range(1, count):
        shutil.copy(first, folder / f"big-{n}.cdr")
    return folder


def start_driver(dask_cluster, inputs, output, report, *extra):
    return subprocess.Popen([sys.executable, "-m", "cdrconv.cluster", "--to", "svg", "-o",
                             str(output), "--report", str(report), "--scheduler",
                             dask_cluster.address, *extra, str(inputs)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            start_new_session=True)


def wait_for_lines(report, count, driver, limit=60):
    deadline = time.monotonic() + limit
    while True:
        lines = report.read_text().splitlines() if report.exists() else []
        if len(lines) >= count or driver.poll() is not None:
            return lines
        assert time.monotonic() < deadline, "the batch made no progress"
        time.sleep(0.05)


def test_ctrl_c_cancels_and_leaves_no_half_file(dask_cluster, build_dir, tmp_path):
    inputs = big_inputs(tmp_path / "in", build_dir, 8)
    out, report = tmp_path / "out", tmp_path / "r.jsonl"
    driver = start_driver(dask_cluster, inputs, out, report)
    lines = wait_for_lines(report, 1, driver)
    assert len(lines) < 8, "the batch ended before it could be stopped"
    os.killpg(driver.pid, signal.SIGINT)
    _, err = driver.communicate(timeout=60)
    assert driver.returncode == 130, err
    assert "interrupted" in err
    written = sorted(os.listdir(out))
    assert not [n for n in written if n.startswith(".")], written
    lines = report.read_text().splitlines()
    assert len(written) == len(lines) < 8
    for name in written:
        assert (out / name).read_text().rstrip().endswith("</svg>")


def test_a_killed_worker_loses_no_drawing(dask_cluster, build_dir, tmp_path):
    inputs = big_inputs(tmp_path / "in", build_dir, 8)
    out, report = tmp_path / "out", tmp_path / "r.jsonl"
    driver = start_driver(dask_cluster, inputs, out, report)
    lines = wait_for_lines(report, 1, driver)
    assert len(lines) < 8, "the batch ended before a worker could be killed"
    victim = dask_cluster.workers[0]
    os.killpg(victim.pid, signal.SIGKILL)
    victim.wait()
    _, err = driver.communicate(timeout=120)
    lines = [json.loads(l) for l in report.read_text().splitlines()]
    assert sorted(l["input"] for l in lines) == sorted(str(p) for p in inputs.iterdir())
    # Its drawings went to the other worker, or (only if Dask gave up on them)
    # were reported failed with the reason; never lost.
    for l in lines:
        assert l["status"] == "converted" or re.match("lost with its worker", l["reason"]), l
    assert driver.returncode == (0 if all(l["status"] == "converted" for l in lines) else 1), err
    assert len(os.listdir(out)) == sum(len(l["outputs"]) for l in lines)


def test_a_local_cluster_without_a_scheduler(examples, tmp_path):
    result = cluster.run([str(examples["showcase-v7.cdr"]), str(examples["showcase-v5.cdr"])],
                         tmp_path / "out", "png", width=64, workers=2, progress=False)
    assert (result.exit_code, result.summary) == (0, "2 converted, 0 failed")
    for line in result.lines:
        (path,) = line["outputs"]
        assert open(path, "rb").read(8) == b"\x89PNG\r\n\x1a\n"


def test_local_workers_that_cannot_start_fail_the_run_once(examples, tmp_path):
    # A program whose main module a new process cannot import, as when the
    # workers cannot find the package: said once, every drawing failed.
    script = tmp_path / "driver.py"
    script.write_text('import sys\n'
                      'if __name__ == "__mp_main__":\n'
                      '    raise ImportError("no cdrconv here")\n'
                      'from cdrconv import cluster\n'
                      'if __name__ == "__main__":\n'
                      '    sys.exit(cluster.main(sys.argv[1:]))\n')
    inputs = [str(examples["showcase-v7.cdr"]), str(examples["showcase-v5.cdr"])]
    run = subprocess.run([sys.executable, str(script), "--to", "svg", "--workers", "2", "-o",
                          str(tmp_path / "out"), "--report", str(tmp_path / "r.jsonl"), *inputs],
                         capture_output=True, text=True, timeout=120)
    says = ("a local worker cannot start (ImportError: no cdrconv here): can a new "
            f"{sys.executable} import the cdrconv package and the main module?")
    assert run.returncode == 1
    assert run.stderr.splitlines() == [f"cdrconv-cluster: {says}", "0 converted, 2 failed"]
    lines = [json.loads(l) for l in (tmp_path / "r.jsonl").read_text().splitlines()]
    assert [(l["input"], l["status"], l["reason"]) for l in lines] == \
        [(i, "failed", says) for i in inputs]
