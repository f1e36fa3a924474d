# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= Debug
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 180

.PHONY: all deps build run test bench test-sanitize test-packages fuzz deb clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR)

run: build
	@scripts/run.sh $(BUILD_DIR)

test: build
	@scripts/with-xvfb.sh ctest --test-dir $(BUILD_DIR) --output-on-failure

test-sanitize: deps
	@scripts/test-sanitize.sh $(BUILD_DIR)-sanitize

test-packages: build
	@scripts/test-packages.sh $(BUILD_DIR)

deb: deps
	@scripts/deb.sh $(BUILD_DIR)-deb

fuzz: deps
	@scripts/fuzz.sh $(FUZZ_SECONDS) $(BUILD_DIR)-fuzz

clean:
	rm -rf $(BUILD_DIR)

bench: deps
	@scripts/bench.sh $(BUILD_DIR)-release $(BUILD_DIR)/bench
