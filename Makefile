# Entry points: `make run` starts the solver on the sample puzzles, `make test` builds and tests
# (a release build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer).
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: deps build run test test-release test-asan soak bench install clean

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

# The soundness oracle over many more random puzzles than the test run uses, then generated puzzles
# checked for one solution and for their rating.
SOAK_PUZZLES ?= 100000
SOAK_GENERATED ?= 10000
soak: build
	INEQ_SOAK_PUZZLES=$(SOAK_PUZZLES) build/release/tests/check_tests --gtest_filter='Soundness.*'
	scripts/soak-generated.sh build/release/cli/ineq $(SOAK_GENERATED)

bench: build
	build/release/bench/check_bench
	build/release/bench/editor_bench
	build/release/bench/generate_bench
	build/release/bench/verify_bench

install: build
	cmake --install build/release --prefix $(PREFIX)

clean:
	rm -rf build
