# SPDX-License-Identifier: GPL-3.0-or-later
# Tarvelin: `make run` builds the programs and starts Tarvelin from the user's
# program folder; `make test` builds everything and runs every test.
# `make install` / `make uninstall` (PREFIX, DESTDIR), `make package` (a .deb).
# `make test-sanitize`: the whole suite under AddressSanitizer and UBSan.
# `make fuzz`: every fuzz target for FUZZ_SECONDS each (clang and libFuzzer).
# `make test-clang`: the suite built with clang, the programs' warnings as errors.
# `make format-check`: every source file as .clang-format has it.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
CLANG_BUILD ?= build-clang
FUZZ_SECONDS ?= 10
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# A test that hangs fails after this many seconds instead of holding the run.
TEST_TIMEOUT ?= 600

.PHONY: all programs build run install uninstall package test bench clean test-sanitize test-clang fuzz fuzz-seeds format format-check

all: build

# Configured once; after that the build itself sees to changed CMake lists. So
# a `sudo make install` after the build writes nothing into the build folder. A
# configure that failed leaves no $(BUILD)/Makefile, so the next make tries again.
$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Said last, so that it stays on the screen.
SOUND_NOTE = @if [ -s $(BUILD)/no-sound-note.txt ]; then cat $(BUILD)/no-sound-note.txt; fi

# Only what a run needs: the programs, their data and the tarvelin command.
programs: $(BUILD)/Makefile
	cmake --build $(BUILD) --target programs -j $(JOBS)
	$(SOUND_NOTE)

# Everything: the tests, the benchmarks and the developer tools too.
build: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)
	$(SOUND_NOTE)

# The program folder: $(TARVELIN_HOME), else $(XDG_DATA_HOME)/tarvelin, else
# ~/.local/share/tarvelin, made or updated from the programs just built.
run: programs
	$(BUILD)/programs/tarvelin

install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Exactly the files the last `make install` from this build put in.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(abspath $(BUILD))/install_manifest.txt -P install/uninstall.cmake

package: programs
	cd $(BUILD) && cpack -G DEB

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# Every process stops at its first report (-fno-sanitize-recover=all), and the
# run at the first test that fails.
test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTARVELIN_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --timeout $(TEST_TIMEOUT) --stop-on-failure -j $(JOBS)

# A second compiler finds what the first lets pass; the programs' own code
# builds without a warning (TARVELIN_WARNINGS_AS_ERRORS). Installs strip with
# binutils' strip, as every update of a program folder does.
test-clang:
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_WARNINGS_AS_ERRORS=ON \
	  -DCMAKE_STRIP=$$(command -v strip)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# Each target starts from its seeds in fuzz/corpus/NAME and keeps what it finds
# in $(FUZZ_BUILD)/corpus/NAME; a fault leaves its input in $(FUZZ_BUILD)/findings.
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/findings
	@for target in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
	  name=$$(basename $$target _fuzz); log=$(FUZZ_BUILD)/$$name.log; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  if ! $$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	      -artifact_prefix=$(abspath $(FUZZ_BUILD))/findings/$$name- \
	      $(abspath $(FUZZ_BUILD))/corpus/$$name $(abspath fuzz/corpus)/$$name >$$log 2>&1; then \
	    tail -n 40 $$log; echo "$$name: a fault (input in $(FUZZ_BUILD)/findings/, log $$log)"; exit 1; \
	  fi; \
	  echo "$$name: $$(sed -n 's/^stat::average_exec_per_sec: *//p' $$log) runs/s"; \
	done

# Every fuzz target once over its seeds (the inputs of earlier findings among
# them): a target that no longer builds or a fault come back is caught, the same
# way on every run, as CI needs.
fuzz-seeds:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	@for target in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
	  name=$$(basename $$target _fuzz); \
	  $$target -runs=0 $(abspath fuzz/corpus)/$$name >$(FUZZ_BUILD)/$$name.log 2>&1 || \
	    { tail -n 40 $(FUZZ_BUILD)/$$name.log; echo "$$name: a seed breaks it"; exit 1; }; \
	  echo "$$name: every seed passes"; \
	done

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# The sources git knows, so that build folders never count.
FORMAT_SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(FORMAT_SOURCES)

format-check:
	@clang-format --dry-run --Werror $(FORMAT_SOURCES) && echo "format-check: every source file as .clang-format has it"

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)
