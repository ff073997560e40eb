# The two commands a fresh machine needs: `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
SAMPLES ?= ../shared/samples
CMAKE_FLAGS ?=

.PHONY: all build configure test demo install clean bootstrap bootstrap-fuzz bench bench-python fuzz fuzz-build fuzz-check test-sanitize fidelity format format-check

all: build

bootstrap:
	@scripts/bootstrap

# clang and its fuzzing runtime only for the builds that use them.
bootstrap-fuzz:
	@scripts/bootstrap --fuzz

$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The last line says how many tests skipped for want of the sample drawings.
test: build
	@status=0; cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 || status=$$?; \
	cmake -DBUILD_DIR=. -P $(CURDIR)/tests/support/SampleSkips.cmake; exit $$status

# Only what the demo runs: the converter, its plug-in and the program that
# writes the example drawings; no tests, no benchmarks.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target cdrconv cdrimport cdrexamples
	@scripts/demo $(BUILD) out

# A report, not a test: how close page 1 of every sample comes to the preview
# the drawing keeps of itself.
fidelity: build
	@scripts/bootstrap --fidelity
	@scripts/fidelity $(BUILD) $(SAMPLES)

# Import and conversion times of generated drawings of 1 000 to BENCH_MAX objects and
# of a sample drawing, as one table; scripts/bench lists its settings.
BENCH_MAX ?= 1000000
bench: build
	BENCH_MAX=$(BENCH_MAX) scripts/bench $(BUILD)

# The Python side against the command line: a LocalCluster against batch, its
# scaling with workers, and the module's svg against the svg command.
bench-python: build
	PYTHONPATH=$(BUILD)/python /usr/bin/python3 python/bench_cluster.py $(BUILD) $(SAMPLES)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) out

# --- sanitizers and fuzzing --------------------------------------------------------
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_WORKERS ?= 4

# The module hands memory to the host across its own allocator on purpose, so
# the allocator-mismatch check is off; leaks are still reported, but for the
# font cache fontconfig never frees (PNG and PDF pages lay out text with it). The options
# apply to the build too, which runs the test programs to list their tests.
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:alloc_dealloc_mismatch=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/convert/LeakSuppressions.txt:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-sanitize: bootstrap
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCDR_SANITIZE=ON $(CMAKE_FLAGS)
	$(SAN_ENV) cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900

fuzz-build: bootstrap-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCDR_FUZZ=ON -DCDR_TESTS=OFF \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
		-DCMAKE_C_FLAGS="-fsanitize=address,undefined" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target cdr_fuzz cdr_fuzz_replay cdr_fuzz_seeds cdrconv

# Runs the sanitized converter over what the fuzzer found: each file must end
# converted or with one clear message and no output.
fuzz-check: fuzz-build
	fuzz/check-converter $(FUZZ_BUILD)/bin/cdrconv $(FUZZ_BUILD)/fuzz-crashes $(FUZZ_BUILD)/fuzz-corpus

fuzz: fuzz-build
	@scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_WORKERS) $(SAMPLES)

# The sources as .clang-format has them: format-check says which are not
# (CI runs it), format rewrites them.
format-check:
	@scripts/bootstrap --format
	@scripts/check-format
format:
	@scripts/bootstrap --format
	@scripts/check-format --fix
