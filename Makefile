# The two commands: `make run` and `make test`. Both install what is missing first.
# Every build is configured from a preset of CMakePresets.json (scripts/configure.sh), in a folder
# named after BUILD_DIR. The preset decides the build type; CMAKE_FLAGS go to cmake after it, so a
# different one is asked for explicitly: make test CMAKE_FLAGS=-DCMAKE_BUILD_TYPE=RelWithDebInfo
BUILD_DIR ?= build
CMAKE_FLAGS ?=
ifeq ($(origin BUILD_TYPE),command line)
$(error BUILD_TYPE is not used: the preset decides the build type; ask for another with CMAKE_FLAGS=-DCMAKE_BUILD_TYPE=$(BUILD_TYPE))
endif
FUZZ_SECONDS ?= 180

.PHONY: all deps build run test bench test-sanitize test-tsan test-packages fuzz deb clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@scripts/configure.sh debug $(BUILD_DIR) $(CMAKE_FLAGS)
	@cmake --build $(BUILD_DIR)

run: build
	@scripts/run-program.sh $(BUILD_DIR)

test: build
	@scripts/with-xvfb.sh ctest --test-dir $(BUILD_DIR) --output-on-failure

test-sanitize: deps
	@scripts/test-with-sanitizers.sh $(BUILD_DIR)-sanitize

# The tests labelled "threads" (producers posting from threads of their own) with ThreadSanitizer.
test-tsan: deps
	@scripts/test-with-tsan.sh $(BUILD_DIR)-tsan

# The installable forms: a shared build used through find_package, and the Debian packages.
test-packages: build
	@scripts/with-xvfb.sh scripts/check-find-package.sh --shared $(BUILD_DIR)-shared
	@scripts/with-xvfb.sh scripts/check-debian-packages.sh $(BUILD_DIR)-package $(BUILD_DIR)/tools/x11drive

deb: deps
	@scripts/build-debian-packages.sh $(BUILD_DIR)-package

fuzz: deps
	@scripts/run-fuzzers.sh $(FUZZ_SECONDS) $(BUILD_DIR)-fuzz

bench: deps
	@scripts/run-benchmarks.sh $(BUILD_DIR)-release $(BUILD_DIR)/bench

clean:
	rm -rf $(BUILD_DIR)
