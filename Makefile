# make test  - installs what is missing, builds the test build (ASan + UBSan) and runs every test; the
#              benchmarks are built there too (not run), so that they keep building. The test build
#              compiles in batches of files (unity build); make check-alone compiles every file on its own
# make bench - builds and runs the benchmarks (in the optimised build that `make run` builds too)
# make fuzz  - installs clang when missing, builds the fuzz targets (build/fuzz: clang, libFuzzer, ASan +
#              UBSan) and runs each for FUZZ_TIME seconds (FUZZ_TARGETS="a b" for some), FUZZ_JOBS of them
#              side by side (default: one a processor), and prints a table of executions, executions a
#              second, corpus size and findings per target; a crash, a hang or an allocation beyond the
#              bounds fails
# make run   - installs what is missing, builds Koral Vist, its reader program, its data and the
#              benchmarks (the optimised build, build/release; nothing else of it) and starts it with
#              the example project; without a display on a virtual X server, saving a screenshot of the
#              main window (a program that does not show it fails)
# make paper-check SEEDS=N - draws the pages of N generated projects (default 30) on paper and on the
#              screen with every check (also those make test leaves to it) and prints each failing seed,
#              view and page with the smallest project that still fails; KV_SAVE_PICTURES=folder keeps
#              those projects; the seeds are shared out over JOBS processes
# make check-alone - compiles on its own (syntax only) every header that no source includes first, and
#              every source that the test build compiles in a batch after another file: no file may build
#              only beside a neighbour
SHELL := /bin/bash
SRC := $(CURDIR)
TEST_BUILD := $(SRC)/build/test
# the program and the benchmarks share one optimised build
RELEASE_BUILD := $(SRC)/build/release
FUZZ_BUILD := $(SRC)/build/fuzz
FUZZ_TIME ?= 60
FUZZ_JOBS ?= $(shell nproc)
SEEDS ?= 30
JOBS ?= $(shell nproc)
# files in one batch of the test build
TEST_BATCH ?= 8

# ccache: paths relative to the source folder, so that a clone in another folder hits the cache
export CCACHE_BASEDIR := $(SRC)
export CCACHE_NOHASHDIR := 1
export CCACHE_COMPILERCHECK := content

.PHONY: test paper-check deps configure-test build-test check-alone configure-release build-release bench run fuzz clean

deps:
	@bash scripts/install-deps

# The test build compiles each target's files in batches (unity build): the Qt and test-framework headers
# are read and their inline code generated once a batch instead of once a file. check-alone compiles every
# source of a batch and every header on its own, so that no file builds only beside a neighbour.
configure-test: deps
	@cmake -S $(SRC) -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_BUILD_BENCH=ON \
	  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=$(TEST_BATCH) \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null

build-test: configure-test
	@cmake --build $(TEST_BUILD) -j $(JOBS)

test: build-test
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

paper-check: build-test
	@bash scripts/paper-check $(TEST_BUILD)/tests/test_core_project_paper $(SEEDS) $(JOBS)

check-alone: configure-test
	@cmake --build $(TEST_BUILD) --target autogen >/dev/null
	@JOBS=$(JOBS) python3 scripts/check-compile-alone $(TEST_BUILD)/compile_commands.json $(SRC)

# Unity batches make the optimised build quick; check-alone keeps every file compiling on its own.
# The program, its reader program, its data and the benchmarks are built, nothing else (the other
# programs and tools are built and tested in the test build).
configure-release: deps
	@cmake -S $(SRC) -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BUILD_TESTS=OFF -DKV_BUILD_BENCH=ON \
	  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 >/dev/null

build-release: configure-release
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target KoralVist kvreader kv_data kv_benchmarks

bench: build-release
	@for b in $(RELEASE_BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b" || exit 1; done

run: build-release
	@bash scripts/run-koralvist $(RELEASE_BUILD)

# The fuzz build keys the cache on its folder (CCACHE_NOHASHDIR unset; ccache takes it as set at any
# value): an object made in another clone names that clone's folder in its debug information, and a
# sanitizer report of the reader program would then not be told as a fault of this clone's own code.
fuzz:
	@bash scripts/install-deps --fuzz
	@cmake -S $(SRC) -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_BUILD_TESTS=OFF -DKV_BUILD_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null
	@env -u CCACHE_NOHASHDIR cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@FUZZ_TIME=$(FUZZ_TIME) FUZZ_TARGETS="$(FUZZ_TARGETS)" FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/run-fuzz $(FUZZ_BUILD)

clean:
	rm -rf $(SRC)/build
