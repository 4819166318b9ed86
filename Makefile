# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps configure

deps:
	@./scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The clock runs from resources/, the folder that holds its companion files.
run: build
	cd resources && ../$(BUILD_DIR)/chronel

# Every test: the sanitized unit, platform and window tests, the fuzzers for
# a bounded time, then the whole suite on the regular build.
test: build
	./scripts/run-sanitized-tests
	./scripts/run-fuzzers
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
