# make run   builds vesk300 and shows a quotation from the bundled collection
# make test  builds everything and runs every test, also under ASan and UBSan,
#            and each fuzz target for a few seconds
# make fuzz  runs each fuzz target for FUZZ_SECONDS (default 180)
# make bench measures vesk300 against /bin/true and fortune (a release build)
#
# Both install the Debian packages they need when they are missing (as root),
# or name the apt-get line to run.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_TEST_SECONDS ?= 4
JOBS       ?= $(shell nproc)

BUILD_PACKAGES = g++ cmake ninja-build libgtest-dev libvterm-dev
TEST_PACKAGES  = $(BUILD_PACKAGES) faketime libfaketime tmux util-linux

CONFIGURE = cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

LINT_PACKAGES  = clang-format clang-tidy-16
# clang 16: older ones lack the builtin behind std::source_location.
FUZZ_PACKAGES  = $(BUILD_PACKAGES) clang-16 libclang-rt-16-dev

.PHONY: run test lint fuzz bench build build-asan build-fuzz clean

build:
	@scripts/need-packages $(BUILD_PACKAGES)
	@$(CONFIGURE) -S . -B $(BUILD) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan:
	@scripts/need-packages $(BUILD_PACKAGES)
	@$(CONFIGURE) -DVESK_SANITIZE=ON -S . -B $(ASAN_BUILD) > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz targets, built with clang++ and libFuzzer (see fuzz/run).
build-fuzz:
	@scripts/need-packages $(FUZZ_PACKAGES)
	@$(CONFIGURE) -DCMAKE_CXX_COMPILER=clang++-16 -DVESK_FUZZ=ON -S . -B $(FUZZ_BUILD) > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: build-fuzz
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The build packs the bundled collection into $(BUILD)/data/drive.
run: build
	@VESK_DRIVE=$(abspath $(BUILD))/data/drive $(BUILD)/app/vesk300

test:
	@scripts/need-packages $(TEST_PACKAGES) $(FUZZ_PACKAGES)
	@$(MAKE) --no-print-directory build build-asan build-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=verify_asan_link_order=0 ctest --output-on-failure -j $(JOBS)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS)

# vesk300 side by side with /bin/true and fortune (bench/run says what it prints).
bench:
	@bench/run

# Formatting of all code, static analysis of the product's code (clang-tidy 16
# knows std::source_location).
lint: build
	@scripts/need-packages $(LINT_PACKAGES)
	clang-format --dry-run --Werror $$(git ls-files '*.cc' '*.h')
	clang-tidy-16 -p $(BUILD) --quiet $$(git ls-files '*.cc' | grep -v -e _test.cc -e '^fuzz/' -e '^tests/') 2>&1 \
	    | grep -E '(warning|error):' ; test $$? -eq 1

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
