# The two commands of the project: `make run` and `make test` (see README.md).
BUILD ?= out
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build run test bench clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/velmar $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./bench/idle $(BUILD)/velmar
	./$(BUILD)/bench_open $(BUILD)/velmar

clean:
	rm -rf $(BUILD)
