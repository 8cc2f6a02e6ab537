# The two ways in: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-asan
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all deps build build-sanitize run test test-main test-sanitize clean

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j$(JOBS)

# A second tree, built by clang with AddressSanitizer and UndefinedBehaviorSanitizer, which also
# holds the fuzz targets.
build-sanitize: deps
	@CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVARNEL_SANITIZE=ON -DVARNEL_FUZZ=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j$(JOBS)

run: build
	@bash tools/run-suite.sh $(BUILD_DIR)

test: build build-sanitize
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
