# Thin wrapper over CMake. On a fresh Debian 12 machine:
#   make run    installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
# Variants: make test SANITIZE=1 (ASan + UBSan), make bench, make fuzz,
# make fuzz-run (bounded fuzzing of every target, as CI does; FUZZ_SECONDS each).

JOBS ?= $(shell nproc 2>/dev/null || echo 4)
SANITIZE ?= 0

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS := -DOSTREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
TEST_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
BUILD_DIR ?= build
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
TEST_ENV :=
endif

# Debian packages the build needs (run-time and test tools included). SDL's
# error box on X11 needs the X server's own fixed fonts (xfonts-base): without
# them it does not show and the program ends at once.
PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libssl-dev locales \
            libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0 \
            libharfbuzz-dev libfribidi-dev libstb-dev fonts-noto-core fonts-noto-cjk python3-fonttools \
            xvfb xfonts-base xdotool libx11-dev
FUZZ_PACKAGES := clang libclang-rt-14-dev

# Bounded fuzzing: the seed corpus is written by the save round-trip test of
# the ordinary build, then every target runs FUZZ_SECONDS on its own copy of
# its seeds. Fault inputs land in $(FUZZ_BUILD_DIR)/run/artifacts.
FUZZ_SECONDS ?= 60
# The decode target tries no save text longer than this: its cost grows with
# the length, and its seeds (one or two lines of every record kind) stay below.
FUZZ_DECODE_MAX_LEN ?= 8192
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_TARGETS := decode settings sealed font commands
FUZZ_WORK = $(abspath $(FUZZ_BUILD_DIR))/run
FUZZ_CORPUS_TEST := test_core_save_roundtrip_test
# Writes small hostile fonts (nested compounds, deep subroutine calls) beside the derived ones.
FUZZ_FONT_SEEDS_TEST := test_render_hostile_font_test

.PHONY: all build run test layout-check bench fuzz deps fuzz-deps fuzz-build fuzz-corpus fuzz-run clean

all: build

deps:
	@./.ci/install-packages $(PACKAGES)

fuzz-deps:
	@./.ci/install-packages $(PACKAGES) $(FUZZ_PACKAGES)

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program and what it reads at run time (its fonts and the licence texts;
# the language catalogue is built into it), none of the tests.
run: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ostrel ostrel_fonts ostrel_licences
	./$(BUILD_DIR)/ostrel

test: build
	cd $(BUILD_DIR) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

# Every panel, tab, test state and screen in every complete language on SDL's
# offscreen driver: one line per text that sticks out or overlaps, a summary,
# and a failure when there is any. LAYOUT_LANGS=de,ar limits the languages.
LAYOUT_JOBS ?= 4
layout-check: build
	LAYOUT_JOBS=$(LAYOUT_JOBS) ./.ci/layout-check --program $(BUILD_DIR)/ostrel

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF -DOSTREL_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target ostrel_bench
	./build-bench/ostrel_bench

fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_TESTS=OFF -DOSTREL_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@echo "Fuzz targets are in build-fuzz/fuzz_*; run one with e.g. ./build-fuzz/fuzz_<name> -max_total_time=60"

fuzz-build: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_TESTS=OFF -DOSTREL_FUZZ=ON
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

# Runs only the corpus-writing test; the seeds are written afresh every time.
fuzz-corpus: deps
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(FUZZ_CORPUS_TEST)
	rm -rf $(FUZZ_WORK)/seeds
	OSTREL_FUZZ_CORPUS=$(FUZZ_WORK)/seeds $(TEST_ENV) $(abspath $(BUILD_DIR))/$(FUZZ_CORPUS_TEST) --gtest_filter='*FuzzSeedCorpus*'
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ostrel_fonts $(FUZZ_FONT_SEEDS_TEST)
	mkdir -p $(FUZZ_WORK)/seeds/font
	OSTREL_FUZZ_CORPUS=$(FUZZ_WORK)/seeds $(TEST_ENV) $(abspath $(BUILD_DIR))/$(FUZZ_FONT_SEEDS_TEST) --gtest_filter='*FuzzSeeds*'
	for name in Hebrew Armenian Lao Thai; do \
	  cp $(BUILD_DIR)/assets/fonts/VarnolleOstrel$$name-Regular.ttf $(FUZZ_WORK)/seeds/font/; \
	done
	/usr/bin/python3 cmake/derive_fonts.py --sample $(FUZZ_WORK)/seeds/font/cjk-sample.otf
	@for target in $(FUZZ_TARGETS); do \
	  ls $(FUZZ_WORK)/seeds/$$target/* >/dev/null 2>&1 || { echo "No seeds were written for $$target"; exit 1; }; \
	done

# Sequential sub-makes: the package check must not run twice at once.
fuzz-run:
	@$(MAKE) --no-print-directory fuzz-build
	@$(MAKE) --no-print-directory fuzz-corpus
	@set -e; for target in $(FUZZ_TARGETS); do \
	  rm -rf $(FUZZ_WORK)/corpus/$$target; \
	  mkdir -p $(FUZZ_WORK)/corpus/$$target $(FUZZ_WORK)/artifacts; \
	  cp $(FUZZ_WORK)/seeds/$$target/* $(FUZZ_WORK)/corpus/$$target/; \
	  echo "Fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  limit=""; if [ "$$target" = decode ]; then limit="-max_len=$(FUZZ_DECODE_MAX_LEN)"; fi; \
	  if ! $(abspath $(FUZZ_BUILD_DIR))/fuzz_$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=30 $$limit \
	       -print_final_stats=1 -artifact_prefix=$(FUZZ_WORK)/artifacts/$$target- \
	       $(FUZZ_WORK)/corpus/$$target < /dev/null; then \
	    echo "fuzz_$${target}_fuzz failed; the input that broke it is in $(FUZZ_WORK)/artifacts/"; \
	    exit 1; \
	  fi; \
	done
	@echo "Every fuzz target ran $(FUZZ_SECONDS) s without a fault."

clean:
	rm -rf build build-sanitize build-bench build-fuzz
