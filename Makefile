BUILD ?= build
JOBS ?= $(shell nproc)

SAN_BUILD ?= build-san
GSAN_BUILD ?= build-gasan
FUZZ_SECONDS ?= 30
KILLS ?= 1000
MONKEY_SECONDS ?= 3600
MONKEY_SEED ?= 4

.PHONY: setup build run test bench screenshots package package-test clean sanitize gcc-sanitize fuzz crash-test monkey ci

setup:
	@bash scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/carcombat $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The rendering benchmark needs a display: without one, Xvfb stands in (software OpenGL).
bench: build
	@$(if $(DISPLAY),,$(if $(shell command -v xvfb-run),xvfb-run -a env SDL_VIDEODRIVER=x11,)) $(BUILD)/bin/carcombat_bench \
		--benchmark_out=$(BUILD)/bench-results.json --benchmark_out_format=json

# The Debian package, build/carcombat_<version>_<arch>.deb (CPack).
package: build
	@cd $(BUILD) && cpack >cpack.log || { cat cpack.log; exit 1; }
	@ls $(BUILD)/carcombat_*.deb

# The package installed with apt into a fresh minimal Debian root, playing a bot level there
# (root and mmdebstrap; about two minutes, most of it downloads).
package-test: package
	@bash tools/package-test/run $(BUILD)

# The AppStream screenshots in dist/screenshots/, shot again by the game's own screenshot command.
screenshots: build
	@rm -rf $(BUILD)/shots && xvfb-run -a $(BUILD)/bin/carcombat shots $(BUILD)/shots >/dev/null 2>&1
	@for shot in level:hud-desert title:title garage:garage; do \
		cp $(BUILD)/shots/*-$${shot#*:}.png dist/screenshots/$${shot%%:*}.png; done

# Every test again in a second tree built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer; known third-party noise is in tools/sanitizers/.
sanitize: setup san-build
	@cd $(SAN_BUILD) && $(call sanitized,) ctest --output-on-failure -j $(JOBS)

# The environment sanitized tests run in; $(1) adds AddressSanitizer options.
sanitized = LD_PRELOAD="$$(grep -v '^\#' $(CURDIR)/tools/sanitizers/preload | tr '\n' ' ')" \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1$(1) \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

san-build:
	@CXX=clang++ CC=clang cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCARCOMBAT_WERROR=OFF \
		-DCARCOMBAT_SANITIZE=ON -DCARCOMBAT_FUZZ=ON -DCARCOMBAT_BENCH=OFF >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)

# The same pass with gcc, whose coroutine code the clang tree never checks. Not part of CI
# (a full gcc sanitizer build takes long); run it after changing a routine. gcc's runtime is
# a shared library: preloading it too would sanitize every tool a test starts (xvfb-run's
# mktemp leaks), so it is told not to insist on coming first.
gcc-sanitize: setup
	@CXX=g++ cmake -S . -B $(GSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCARCOMBAT_WERROR=OFF -DCARCOMBAT_SANITIZE=ON -DCARCOMBAT_BENCH=OFF >/dev/null
	@cmake --build $(GSAN_BUILD) -j $(JOBS)
	@cd $(GSAN_BUILD) && $(call sanitized,:verify_asan_link_order=0) \
		ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS from its seed corpus in fuzz/corpus/ (new finds go to a
# scratch folder, not the repo); a crash fails.
fuzz: setup san-build
	@bash tools/fuzz/run $(SAN_BUILD)/bin $(FUZZ_SECONDS)

# The long crash test: KILLS random kills of a process writing to a save, then as many of
# the menu while it buys.
crash-test: build
	@$(BUILD)/bin/carcombat_crash_test --writer $(BUILD)/bin/carcombat_crash_writer --kills $(KILLS)
	@$(BUILD)/bin/carcombat_crash_test --buyer $(BUILD)/bin/carcombat_crash_buyer --kills $(KILLS)

monkey: build
	@$(BUILD)/bin/carcombat monkey --headless --seconds $(MONKEY_SECONDS) --seed $(MONKEY_SEED)

# What CI runs: every test, then the sanitizer pass, the fuzz smoke runs and the monkey hour.
ci: test sanitize fuzz monkey

clean:
	@rm -rf $(BUILD) $(SAN_BUILD) $(GSAN_BUILD)
