# The two everyday commands: `make run` and `make test`.
# Both first install any missing Debian package (tools/debian-packages.txt),
# then configure and build incrementally with Ninja (and ccache when present).

BUILD_DIR  ?= build
BUILD_TYPE ?= RelWithDebInfo
WERROR     ?= OFF
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
ARGS       ?=

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARWELL_WERROR=$(WERROR)

.PHONY: all deps configure build run test bench clean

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

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@$(BUILD_DIR)/bin/tarwell_bench $(ARGS)

clean:
	rm -rf $(BUILD_DIR)
