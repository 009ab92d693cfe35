# Thin wrapper over CMake. On a fresh Debian 12 machine:
#   make run    installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
# Variants: make test SANITIZE=1 (ASan + UBSan), make bench, make fuzz.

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

# Debian packages the build needs (run-time and test tools included).
PACKAGES := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libssl-dev locales
FUZZ_PACKAGES := clang libclang-rt-14-dev

.PHONY: all build run test bench fuzz deps fuzz-deps clean

all: build

deps:
	@./.ci/install-packages $(PACKAGES)

fuzz-deps:
	@./.ci/install-packages $(PACKAGES) $(FUZZ_PACKAGES)

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/ostrel ]; then \
	  ./$(BUILD_DIR)/ostrel; \
	else \
	  echo "Everything is built; the game's program entry does not exist yet, so there is nothing to start."; \
	fi

test: build
	cd $(BUILD_DIR) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF -DOSTREL_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target ostrel_bench
	./build-bench/ostrel_bench

fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_TESTS=OFF -DOSTREL_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@echo "Fuzz targets are in build-fuzz/fuzz_*; run one with e.g. ./build-fuzz/fuzz_<name> -max_total_time=60"

clean:
	rm -rf build build-sanitize build-bench build-fuzz
