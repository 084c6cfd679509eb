# Entry points: `make run` starts the solver on the sample puzzles, `make test` builds and tests
# (a release build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer).
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-release test-asan bench clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	cd puzzles && ../build/release/solver/solver

test: deps
	$(MAKE) --no-print-directory test-release
	$(MAKE) --no-print-directory test-asan

test-release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	build/release/bench/check_bench

clean:
	rm -rf build
