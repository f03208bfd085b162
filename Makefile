# The two commands of the project: `make run` and `make test` (see README.md), and
# `make install` / `make uninstall` (PREFIX, DESTDIR).
BUILD ?= out
PREFIX ?= /usr/local
DESTDIR ?=
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sub-makes of the CMake build print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all build run test bench bench-goals fuzz globals clean install uninstall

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

# Each benchmark prints its goals in one form, "goal NAME MEASURED (goal RELATION
# LIMIT)  met" or "... NOT met", and no other line starts with "goal ": those lines
# come again at the end, with how many of them are met.
bench: build
	@( ./bench/idle $(BUILD)/velmar && echo && \
	   $(BUILD)/bench_open $(BUILD)/velmar && echo && \
	   $(BUILD)/bench_open $(BUILD)/velmar 4999 60 200 && echo && \
	   $(BUILD)/bench_typing $(BUILD)/velmar && echo && \
	   $(BUILD)/bench_typing $(BUILD)/velmar 4999 60 200 && echo && \
	   $(BUILD)/bench_scroll $(BUILD)/velmar && echo && \
	   $(BUILD)/bench_scroll $(BUILD)/velmar 4999 60 200 && echo && \
	   $(BUILD)/bench_save $(BUILD)/velmar && echo && \
	   $(BUILD)/bench_replace $(BUILD)/velmar && echo && \
	   $(BUILD)/bench_longfile $(BUILD)/velmar && echo && \
	   $(BUILD)/bench_undo && echo && \
	   $(BUILD)/bench_errorscan && echo && \
	   $(BUILD)/bench_builds $(BUILD) ) | tee $(BUILD)/bench.txt
	@$(MAKE) bench-goals BUILD=$(BUILD)

# The summary of $(BUILD)/bench.txt alone.
bench-goals:
	@grep '^goal ' $(BUILD)/bench.txt > $(BUILD)/goals.txt || true; \
	 echo; echo "goals:"; cat $(BUILD)/goals.txt; \
	 echo "$$(grep -c ')  met$$' $(BUILD)/goals.txt) of $$(wc -l < $(BUILD)/goals.txt) goals met"

# What make install puts under PREFIX (the install rules of CMakeLists.txt,
# data/CMakeLists.txt and tools/adapters/CMakeLists.txt); make uninstall removes
# exactly these, and share/velmar/ and libexec/velmar/ once they are empty. The
# profiles are named by the first words of their table.
PROFILES = $(shell sed -n 's/^\([A-Za-z][^ ]*\) .*/\1/p' data/profiles.txt)
ADAPTERS = CL FL Link ILink Make CVPack Masm PL
INSTALLED = bin/velmar bin/tandril bin/buildq share/velmar/Velmar.Hlp \
	$(foreach profile,$(PROFILES),share/velmar/$(profile)) \
	share/man/man1/velmar.1 share/man/man1/tandril.1 share/man/man1/buildq.1 \
	$(foreach tool,$(ADAPTERS),libexec/velmar/$(tool))

# Builds the three programs, the tool adapters and the help file alone (no tests, no
# GoogleTest needed).
install: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target velmar tandril buildq tool_adapters
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	rm -f $(foreach file,$(INSTALLED),"$(DESTDIR)$(PREFIX)/$(file)")
	rmdir "$(DESTDIR)$(PREFIX)/share/velmar" 2>/dev/null || true
	rmdir "$(DESTDIR)$(PREFIX)/libexec/velmar" 2>/dev/null || true

# The fuzzers (tests/fuzz/): a clang build of their own in out-fuzz/, then each fuzzer
# for FUZZ_SECONDS seconds from its seed corpus.
FUZZ_BUILD ?= out-fuzz
FUZZ_SECONDS ?= 30
$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DVELMAR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZERS)

# The program-wide state the headers declare, then the file-local state of the build's
# object files, each with its number (tools/globals).
globals: build
	@tools/globals $(BUILD)

clean:
	rm -rf $(BUILD)
