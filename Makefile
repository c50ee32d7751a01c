BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench clean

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

clean:
	@rm -rf $(BUILD)
