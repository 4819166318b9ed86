# The commands of the README: `make run`, `make test` and `make package`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps configure package

deps:
	@./scripts/install-deps

# The generator is chosen once, when the build folder is first configured.
configure: deps
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD_DIR) >/dev/null; \
	else \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The clock looks for its companion files (chronel.wav, chronel.hlp) in the
# folder it starts in: resources/, once it exists.
run: build
	cd $(if $(wildcard resources),resources,.) && $(abspath $(BUILD_DIR))/chronel

# Every test: the sanitized unit, platform and window tests, the fuzzers for
# a bounded time, then the whole suite on the regular build.
test: build
	./scripts/run-sanitized-tests
	./scripts/run-fuzzers
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian package, $(BUILD_DIR)/chronel_<version>_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
