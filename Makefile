# The two everyday commands: `make run` and `make test`.
# Both first install any missing Debian package (tools/debian-packages.txt),
# then configure and build incrementally with Ninja (and ccache when present).

BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR     ?= OFF
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=
PREFIX     ?= /usr/local

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARWELL_WERROR=$(WERROR)

.PHONY: all deps configure build run test install bench bench-scaling fuzz format format-check clean

all: build

deps:
	@tools/install-deps

# Re-run the configure step only when the cache is missing or a flag changed;
# CMake re-configures itself when a CMakeLists.txt changes.
configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || \
	    ! grep -q "TARWELL_WERROR:BOOL=$(WERROR)" $(BUILD_DIR)/CMakeCache.txt || \
	    ! grep -q "CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)" $(BUILD_DIR)/CMakeCache.txt; then \
	    cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS); \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/TarwellP $(ARGS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600

# Programs to $(PREFIX)/bin, their data to $(PREFIX)/share/tarwell, the menu
# entry and icon where desktops look; DESTDIR stages the whole tree.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@$(BUILD_DIR)/bin/tarwell_bench $(ARGS)

# `tarwell import` on trees of several shapes and sizes, as a table.
bench-scaling: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tarwell
	@bench/import_scaling.sh --tarwell $(BUILD_DIR)/bin/tarwell $(ARGS)

# The fuzzers need clang and their own build folder (sanitizers everywhere).
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGET  ?= date
fuzz: deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	    CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARWELL_FUZZ=ON; \
	fi
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGET)_fuzzer
	@mkdir -p $(FUZZ_DIR)/corpus/$(FUZZ_TARGET)
	$(FUZZ_DIR)/bin/$(FUZZ_TARGET)_fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=5 -rss_limit_mb=2048 \
	    $(FUZZ_DIR)/corpus/$(FUZZ_TARGET) fuzz/corpus/$(FUZZ_TARGET)

# Formatting follows .clang-format (clang-format 14, as Debian 12 ships it).
FORMAT_FILES = git ls-files -z '*.cpp' '*.h'
format: deps
	@$(FORMAT_FILES) | xargs -0 clang-format -i

format-check: deps
	@$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
