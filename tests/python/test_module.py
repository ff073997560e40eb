"""The cdrconv module on the example drawings and the samples: the same
drawing from a path and from bytes, every output, the model against the
JSON, damage, errors, and what a long-lived process needs."""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import textwrap
import threading

import pytest

import cdrconv

PNG = b"\x89PNG\r\n\x1a\n"


def pdf_pages(pdf):
    return len(re.findall(rb"/Type\s*/Page[^s]", pdf))


def png_size(png):
    return int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")


def pictures_unnumbered(text):
    # The host numbers the picture files it extracts per process, not per
    # import: the one difference two imports of one file may show.
    return re.sub(r'"file": "Image-[0-9]+"', '"file": "Image"', text)


def test_bytes_and_path_give_the_same_drawing(examples):
    for name, path in examples.items():
        by_path = cdrconv.Drawing(path)
        by_bytes = cdrconv.Drawing(path.read_bytes(), name=name)
        assert cdrconv.probe(path) == json.loads(by_path.json())["format"]
        assert by_path.page_count == by_bytes.page_count == 2
        for n in (1, 2):
            assert by_path.svg(n) == by_bytes.svg(n)
        assert pictures_unnumbered(by_path.json()) == pictures_unnumbered(by_bytes.json())
        assert cdrconv.Drawing(bytearray(path.read_bytes()), name=name).svg(2) == by_path.svg(2)


def test_every_output_of_a_page_and_of_ranges(examples):
    drawing = cdrconv.Drawing(examples["showcase-v7.cdr"])
    width, height = drawing.page_size(1)
    assert width > 0 and height > 0
    assert f'width="{width:g}pt"' in drawing.svg(1)
    png = drawing.png(2, width=120, background="white")
    assert png.startswith(PNG) and png_size(png)[0] == 120
    assert png_size(drawing.png(1, dpi=36))[0] == round(width / 2)
    assert pdf_pages(drawing.pdf()) == 2
    for pages in (1, 2, (2, 2), range(1, 2)):
        assert pdf_pages(drawing.pdf(pages=pages)) == 1, pages
    assert pdf_pages(drawing.pdf(pages=(1, 2))) == 2
    thumbnail = drawing.thumbnail()
    assert thumbnail.startswith(PNG)
    assert cdrconv.Drawing(examples["showcase-v7.cdr"].read_bytes()).thumbnail() == thumbnail


def test_a_page_is_drawn_when_first_asked_for_and_kept(examples, tmp_path):
    path = tmp_path / "two.cdr"
    shutil.copy(examples["showcase-v7.cdr"], path)
    drawing = cdrconv.Drawing(path)
    second = drawing.svg(2)
    assert drawing.page_count == 2
    path.unlink()
    # Page 2 and the count came from the first import; page 1 needs another.
    assert drawing.svg(2) == second and drawing.page_size(2)[0] > 0
    with pytest.raises(cdrconv.Error, match="two.cdr: "):
        drawing.svg(1)
    (tmp_path / "again").mkdir()
    shutil.copy(examples["showcase-v7.cdr"], tmp_path / "again" / "two.cdr")
    assert drawing.svg(2) == second == cdrconv.Drawing(tmp_path / "again" / "two.cdr").svg(2)


@pytest.mark.parametrize("call, says", [
    (lambda d: d.svg(3), r"showcase-v7.cdr: no page 3 \(the drawing has 2\)"),
    (lambda d: d.page_size(0), r"no page 0"),
    (lambda d: d.pdf(pages=(2, 1)), r"no pages 2 to 1"),
    (lambda d: d.pdf(pages=range(1, 5, 2)), r"consecutive"),
    (lambda d: d.png(1, background="plaid"), r'unknown colour "plaid"'),
])
def test_what_a_drawing_does_not_have_is_an_error(examples, call, says):
    drawing = cdrconv.Drawing(examples["showcase-v7.cdr"])
    with pytest.raises(cdrconv.Error, match=says):
        call(drawing)


def test_a_file_that_is_not_a_drawing_says_what_the_command_says(tmp_path, cdrconv_program):
    cases = {"missing.cdr": None, "notes.cdr": b"RIFF, or so it says", "empty.cdr": b""}
    for name, data in cases.items():
        path = tmp_path / name
        if data is not None:
            path.write_bytes(data)
        with pytest.raises(cdrconv.Error) as raised:
            cdrconv.Drawing(path)
        command = subprocess.run([cdrconv_program, "svg", str(path), "-o", str(tmp_path / "x.svg")],
                                 capture_output=True, text=True)
        assert command.returncode == 1
        assert command.stderr == f"cdrconv: {raised.value}\n"
    assert cdrconv.probe(tmp_path / "notes.cdr") is None
    with pytest.raises(cdrconv.Error):
        cdrconv.probe(tmp_path / "missing.cdr")


def test_damage_is_a_warning_or_refused_when_strict(examples):
    data = examples["showcase-v7.cdr"].read_bytes()
    cut = data[: len(data) * 9 // 10]
    drawing = cdrconv.Drawing(cut, name="cut.cdr")
    assert drawing.page_count >= 1
    damage = [w for w in drawing.warnings if w.damage]
    assert damage, drawing.warnings
    assert damage[0].offset is not None and 0 <= damage[0].offset <= len(data)
    assert "cut" in str(damage[0])
    with pytest.raises(cdrconv.Error, match=r"^cut.cdr: .*damaged"):
        cdrconv.Drawing(cut, name="cut.cdr", strict=True).page_count


def same_element(element, j):
    assert (element.id, element.type, element.class_name) == (j["id"], j["type"], j["class"])
    assert list(element.properties) == list(j["properties"])
    for name, want in j["properties"].items():
        got = element[name]
        if isinstance(want, dict):
            assert isinstance(got, cdrconv.Value)
            assert got.type == next(iter(want)), name
            if got.type == "file":  # numbered per process: see pictures_unnumbered
                want = dict(want, file=got.fields["file"])
            assert got.fields == want, name
        else:
            assert got == want, name
    assert len(element.children) == len(j["children"])
    for child, cj in zip(element.children, j["children"]):
        same_element(child, cj)


def test_the_model_walk_holds_what_the_json_holds(examples):
    drawing = cdrconv.Drawing(examples["showcase-v9-compressed.cdr"])
    doc = json.loads(drawing.json())
    items = list(drawing.elements(marks=True))
    # The json command writes the marks made before the publication after it.
    first = next(i for i, item in enumerate(items) if isinstance(item, cdrconv.Element))
    items = [items[first]] + items[:first] + items[first + 1:]
    same_element(items[0], doc["publication"])
    assert len(items) == len(doc["elements"]) + 1
    for item, j in zip(items[1:], doc["elements"]):
        if "chunk" in j:
            assert item == ("chunk", j["chunk"])
        elif "referral" in j:
            assert item == ("referral", j["referral"])
        else:
            same_element(item, j)
    plain = [e for e in drawing.elements()]
    assert all(isinstance(e, cdrconv.Element) for e in plain)
    width = plain[0]["PageWidth"]
    assert (width.type, width.unit) == ("length", "pt") and width.value > 0
    matrices = [e["TransformationMatrix"] for top in plain for e in top.walk()
                if "TransformationMatrix" in e.properties]
    assert matrices and all(m.type == "matrix" and len(m.value) == 6 for m in matrices)


def test_the_walk_stops_when_dropped_and_says_why_it_failed(examples):
    drawing = cdrconv.Drawing(examples["showcase-v7.cdr"])
    walk = drawing.elements()
    assert isinstance(next(walk), cdrconv.Element)
    del walk  # the import it was running stops; the next one is not kept waiting
    done = threading.Event()
    threading.Thread(target=lambda: (drawing.json(), done.set()), daemon=True).start()
    assert done.wait(30)
    data = examples["showcase-v7.cdr"].read_bytes()
    cut = cdrconv.Drawing(data[: len(data) * 9 // 10], name="cut.cdr", strict=True)
    with pytest.raises(cdrconv.Error, match=r"^cut.cdr: damaged"):
        list(cut.elements())


def test_a_walk_lets_the_loop_that_reads_it_import_too(examples):
    # In a process of its own: a wait for the import would never end.
    script = textwrap.dedent("""
        import sys, cdrconv
        drawing = cdrconv.Drawing(sys.argv[1])
        seen = 0
        for element in drawing.elements():
            seen += 1
            if seen == 2:
                pages = drawing.page_count  # the first import of its pages
                inner = sum(1 for _ in cdrconv.Drawing(sys.argv[2]).elements())
        print(seen, pages, inner)
    """)
    run = subprocess.run([sys.executable, "-c", script, str(examples["showcase-v9-compressed.cdr"]),
                          str(examples["showcase-v5.cdr"])], capture_output=True, text=True,
                         timeout=60)
    assert run.returncode == 0, run.stderr
    seen, pages, inner = map(int, run.stdout.split())
    assert seen > 2 and pages == 2 and inner > 2


def test_samples_give_the_commands_bytes(samples, cdrconv_program, tmp_path):
    for path in samples[:6]:
        drawing = cdrconv.Drawing(path)
        out = tmp_path / (path.name + ".json")
        subprocess.run([cdrconv_program, "json", str(path), "-o", str(out)], check=True,
                       stderr=subprocess.DEVNULL)
        assert pictures_unnumbered(drawing.json()) == pictures_unnumbered(
            out.read_text(encoding="utf-8")), path.name
        svg = tmp_path / path.stem
        subprocess.run([cdrconv_program, "svg", str(path), "-o", str(svg) + ".svg", "--all-pages"],
                       check=True, stderr=subprocess.DEVNULL)
        # Asked for last page first, each page is the command's drawn whole.
        for n in range(drawing.page_count, 0, -1):
            page = tmp_path / (path.stem + ".svg") / f"{path.stem}-{n}.svg"
            assert drawing.svg(n) == page.read_text(encoding="utf-8"), (path.name, n)


def test_the_lock_is_let_go_while_a_drawing_is_drawn(samples):
    camera = next((p for p in samples if "CAMERA" in p.name), samples[0])
    drawing = cdrconv.Drawing(camera)
    drawing.page_count
    done = threading.Event()
    ran_meanwhile = 0

    def draw():
        drawing.png(1, width=2500)
        done.set()

    worker = threading.Thread(target=draw)
    worker.start()
    while not done.is_set():
        ran_meanwhile += 1
    worker.join()
    assert ran_meanwhile > 1000


def test_a_long_lived_process_keeps_nothing_and_survives_its_children(examples, tmp_path):
    # A process of its own, so that its temporary folder is known.
    script = textwrap.dedent("""
        import os, sys, cdrconv
        paths = sys.argv[1:]
        for round in range(3):
            for p in paths:
                d = cdrconv.Drawing(p)
                d.svg(2); d.json(); list(d.elements())
                cdrconv.Drawing(open(p, "rb").read()).svg(2)
        for convert in (False, True):
            child = os.fork()
            if child == 0:
                if convert:
                    cdrconv.Drawing(paths[0]).svg(2)
                sys.exit(0)  # the exit handlers run, as in a forked worker
            os.waitpid(child, 0)
            assert cdrconv.Drawing(paths[0]).svg(2).count("<image") >= 1
        folders = [f for f in os.listdir(os.environ["TMPDIR"]) if f.startswith("vardel-")]
        left = [n for f in folders for n in os.listdir(os.path.join(os.environ["TMPDIR"], f))]
        print(len(folders), len(left))
    """)
    env = dict(os.environ, TMPDIR=str(tmp_path))
    run = subprocess.run([sys.executable, "-c", script, *map(str, examples.values())],
                         env=env, capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["1", "0"]
    assert os.listdir(tmp_path) == []  # and the folder goes with the process


def test_help_and_editors_see_the_api():
    assert "png" in cdrconv.Drawing.__dict__ and cdrconv.Drawing.png.__doc__
    assert "background" in cdrconv.Drawing.png.__doc__
    package = os.path.dirname(cdrconv.__file__)
    assert os.path.exists(os.path.join(package, "_cdrconv.pyi"))
    assert os.path.exists(os.path.join(package, "py.typed"))
    assert cdrconv.version() == f"cdrconv {cdrconv.VERSION_MAJOR}.{cdrconv.VERSION_MINOR}"
    assert issubclass(cdrconv.Error, Exception)


def test_the_readme_examples_run_as_written(examples, tmp_path):
    readme = (pathlib.Path(__file__).resolve().parents[2] / "README.md").read_text()
    section = readme[readme.index("## From Python"):readme.index("## Batch conversion on a Dask")]
    blocks = re.findall(r"```python\n(.*?)```", section, re.S)
    assert len(blocks) == 2
    shutil.copy(examples["showcase-v7.cdr"], tmp_path / "a.cdr")
    run = subprocess.run([sys.executable, "-c", "\n".join(blocks)], cwd=tmp_path,
                         capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert re.search(r"^\d+ CorelRectangle \(1\.0, ", run.stdout, re.M), run.stdout
    assert pdf_pages((tmp_path / "a.pdf").read_bytes()) == 2
