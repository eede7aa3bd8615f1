# One-word entry points; CMake does the real work.
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
# Under CI=true warnings are errors, in every build (CMakeLists.txt, WERROR).
WERROR := -DWERROR=$(if $(filter true,$(CI)),ON,OFF)

.PHONY: all packages configure build test demo test-sanitize fuzz bench windows test-windows clean

all: build

# The Debian packages of .ci/packages: installed when missing (as root), or
# the line to install them; nothing printed when all are there.
packages:
	@scripts/packages.sh

configure: packages
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(WERROR) $(CMAKE_ARGS) >/dev/null

# Every target: the programs, the tests and their tools.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The demo builds only what it runs: the programs, not the tests.
DEMO_PROGRAMS := hullsect ptmerge hullplot hullstat hullslice hullfair
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_PROGRAMS)
	BUILD=$(BUILD) scripts/demo.sh

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_ARGS="-DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

# Each fuzzer for FUZZ_SECONDS under AddressSanitizer and UndefinedBehaviorSanitizer.
FUZZ_SECONDS ?= 60
fuzz:
	CXX=clang++ $(MAKE) build BUILD=build-fuzz CMAKE_ARGS="-DSANITIZE=ON -DFUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh build-fuzz

# Whole runs on 100000-point lists: wall time, peak memory (bench/run.sh).
bench: build
	BUILD=$(BUILD) bench/run.sh

# The programs for 64-bit Windows, cross-compiled, in a zip in dist/
# (scripts/windows.sh); the packages of .ci/packages-windows besides.
windows:
	@scripts/packages.sh windows
	JOBS=$(JOBS) scripts/windows.sh package

# The portable tests built for Windows and run under wine, and whole runs of
# the Windows programs under wine held to the Linux build's bytes.
test-windows: build
	@scripts/packages.sh windows
	BUILD=$(BUILD) JOBS=$(JOBS) scripts/windows.sh test

clean:
	rm -rf build build-sanitize build-fuzz build-windows dist
