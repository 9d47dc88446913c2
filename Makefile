# Tarvelin: `make run` builds, installs the program folder and starts Tarvelin;
# `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run install test bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The program folder: $(TARVELIN_HOME), by default ~/.local/share/tarvelin.
install: build
	install/install-program-folder.sh $(BUILD)/programs

run: build
	install/install-program-folder.sh --start $(BUILD)/programs

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
