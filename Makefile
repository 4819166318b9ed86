# The commands of the README: `make run`, `make test` and `make package`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The generator is chosen once, when the build folder is first configured.
GENERATOR = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-G Ninja)

.PHONY: run test build package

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

# Every test: the sanitized unit, platform and window tests, the fuzzers for
# a bounded time, then the whole suite on the regular build.
test: build
	./scripts/run-sanitized-tests
	./scripts/run-fuzzers
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian package, $(BUILD_DIR)/chronel_<version>_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
