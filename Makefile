# Two commands on a fresh Debian 12 machine: `make demo` and `make test`.
BUILD ?= build
BUILD_TEST ?= build-test
JOBS ?= 2

PREFIX ?= /usr/local

.PHONY: deps build demo test bench install package clean

deps:
	bash scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESKO_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

# Installs, builds and runs the demo script (in a terminal without a display, in console mode).
demo: build
	./$(BUILD)/ormica examples/hello.vsk

# Installs, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test,
# the bounded fuzzing runs included (clang builds the libFuzzer targets in the same build).
test: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESKO_SANITIZE=ON -DVESKO_TESTS=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

# Installs ormica, its desktop entry, icon and the MIME type of scripts under PREFIX.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the same files (vesko_VERSION_ARCH.deb in the build folder).
package: build
	cmake --build $(BUILD) --target package

# Times the benchmark scripts against their Python twins (Release build).
bench: build
	python3 bench/run $(BUILD)/ormica

clean:
	rm -rf $(BUILD) $(BUILD_TEST)
