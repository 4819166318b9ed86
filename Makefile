# The commands of the README: `make run`, `make check`, `make test`,
# `make fuzz` and `make package`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The generator is chosen once, when the build folder is first configured.
GENERATOR = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-G Ninja)

.PHONY: run check test fuzz build package

# The program alone, with only what building and running it needs. A build
# folder that the tests configured is used as it is.
# The clock looks for its companion files (chronel.wav, chronel.hlp) in the
# folder it starts in: resources/.
run:
	@./scripts/install-deps run
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || $(CONFIGURE) $(GENERATOR) -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target chronel
	cd resources && $(abspath $(BUILD_DIR))/chronel

# Everything: the program, the tests and the benchmarks, warnings as errors.
build:
	@./scripts/install-deps test
	@$(CONFIGURE) $(GENERATOR) -DBUILD_TESTING=ON -DCHRONEL_WERROR=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test but the simulated day: the sanitized unit, platform and window
# tests, each fuzzer over its corpus and its regression cases, then the rest
# of the suite on the regular build. A few minutes.
check: build
	./scripts/run-sanitized-tests
	./scripts/run-fuzzers replay
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE long

# Every test: what `make check` runs, then the simulated day (a quarter of an
# hour) on its own.
test: check
	cd $(BUILD_DIR) && ctest --output-on-failure -L long

# A search for new failures: each fuzzer mutates its inputs for a bounded
# time (FUZZ_SECONDS, 60 by default). Run it before changing a parser.
fuzz:
	@./scripts/install-deps test
	./scripts/run-fuzzers search

# The Debian package, $(BUILD_DIR)/chronel_<version>_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
