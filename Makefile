# Entry points: `make run` starts the solver on the sample puzzles, `make test` builds and tests
# (a release build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer).
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: deps build run test test-release test-asan test-fuzz fuzz soak bench install clean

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
	$(MAKE) --no-print-directory test-fuzz

test-release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Each fuzz target for a few seconds in the test run; `make fuzz` gives each FUZZ_SECONDS.
FUZZ_SECONDS ?= 300
test-fuzz:
	scripts/fuzz.sh 5

fuzz: deps
	scripts/fuzz.sh $(FUZZ_SECONDS)

# The soundness oracle over many more random puzzles than the test run uses, on all cores, then
# generated puzzles checked for one solution and for their rating.
SOAK_PUZZLES ?= 1000000
SOAK_GENERATED ?= 10000
SOAK_SEED ?= 1
soak: build
	build/release/tests/soak/oracle_soak --puzzles $(SOAK_PUZZLES) --jobs $(JOBS) --seed $(SOAK_SEED)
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
