# The two commands of the project: `make run` and `make test` (see README.md).
BUILD ?= out
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sub-makes of the CMake build print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all build run test bench clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Builds the editor alone, so that running it needs neither the tests nor GoogleTest.
run: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target velmar
	$(BUILD)/velmar $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	./bench/idle $(BUILD)/velmar
	$(BUILD)/bench_open $(BUILD)/velmar
	$(BUILD)/bench_errorscan
	$(BUILD)/bench_builds $(BUILD)

clean:
	rm -rf $(BUILD)
