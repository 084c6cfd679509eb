# Entry points: `make run` starts the solver on the sample puzzles, `make test` builds and tests
# (a release build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer).
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: deps build run test test-release test-asan test-fuzz test-web test-image web serve fuzz soak bench install deb test-deb clean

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
	$(MAKE) --no-print-directory test-web

test-release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The window programs as web pages in build/web (emscripten, offline). Emscripten's optimiser needs
# Debian's acorn, which a node other than Debian's does not find by itself. The font table, the
# pages' technique keys and the web tests' reference frames come from the host build.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target fontgen touch_keys
	$(WEB_ENV) emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DINEQ_WEB=ON \
		-DINEQ_FONTGEN=$(CURDIR)/build/release/tools/fontgen -DINEQ_TOUCH_KEYS=$(CURDIR)/build/release/tools/touch_keys \
		-DINEQ_WEB_SITE=$(CURDIR)/build/web
	$(WEB_ENV) cmake --build build/web-cmake -j $(JOBS)

serve: web
	/usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web

# The pages in headless Chromium, against the frames the scripted backend draws; once, not per preset.
test-web: web
	cmake --build --preset release -j $(JOBS) --target web_reference ineq
	/usr/bin/python3 tests/web/web_test.py --site build/web --reference build/release/tests/web/web_reference \
		--ineq build/release/cli/ineq

# The image of deploy/Containerfile built without a container engine, in Debian roots that mmdebstrap
# makes, then run: as root, through the Debian mirror, a few minutes; not part of `make test`.
test-image:
	JOBS=$(JOBS) deploy/check-image.sh build/image-check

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
	build/release/bench/play_bench
	build/release/bench/player_bench

install: build
	cmake --install build/release --prefix $(PREFIX)

# The Debian package of what `make install` installs, under /usr, in build/deb.
deb: build
	rm -f build/deb/*.deb
	cpack --config build/release/CPackConfig.cmake -B build/deb

# The package installed with apt in a Debian root that mmdebstrap makes, and ineq run there: as
# root, through the Debian mirror, about 20 s here; not part of `make test`.
test-deb: deb
	scripts/check-deb.sh build/deb/ineq_*.deb build/deb-check

clean:
	rm -rf build
