# Entry points: `make run`, `make test`, `make test-sanitize`, `make bench`, `make sample`,
# `make install`, `make build-cost` (after a build).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# CI (CI=true in its environment) builds with warnings as errors.
WERROR_FLAGS := $(if $(filter true,$(CI)),-DTRIMORA_WERROR=ON,)

.PHONY: deps deps-test configure build run install test test-sanitize bench sample build-cost clean

# The packages to build and run the viewer; the test targets add theirs (DEPS_SET below).
deps:
	@bash scripts/install-deps.sh $(DEPS_SET)

deps-test:
	@bash scripts/install-deps.sh --tests

test test-sanitize bench: DEPS_SET := --tests

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) $(WERROR_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/trimora-viewer $(RUN_ARGS)

# Installs the viewer for you (PREFIX=/usr/local as root for everyone) and registers it as
# the program that opens project files: the only place besides the setup window that does.
PREFIX ?= $(HOME)/.local
install: build
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"
	"$(PREFIX)/bin/trimora-viewer" --register-file-types

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The suite built with AddressSanitizer and UndefinedBehaviorSanitizer in its own folder: any
# report stops its program. Leaks are checked; scripts/lsan.supp lets outside libraries' pass.
SANITIZE_DIR ?= build-asan
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja $(CMAKE_FLAGS) -DTRIMORA_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1800

bench: configure
	cmake -S . -B $(BUILD_DIR) -DTRIMORA_BENCH=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@for b in $(BUILD_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b" || true; done

# The sample project a newcomer opens first: `make run RUN_ARGS=$(BUILD_DIR)/sample/sample.trj`.
sample: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target trimora_sample
	$(BUILD_DIR)/tools/sample/trimora_sample $(BUILD_DIR)/sample/sample.trj

# Compile seconds of the last build per folder, and its slowest units.
build-cost:
	@bash scripts/build-cost.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
