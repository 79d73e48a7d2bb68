# make run   builds vesk300 and shows a quotation from the bundled collection
# make test  builds everything and runs every test, also under ASan and UBSan,
#            and each fuzz target for a few seconds
# make lint  checks formatting (clang-format), the product's code (clang-tidy)
#            and that no folders include each other in a loop
# make fuzz  runs each fuzz target for FUZZ_SECONDS (default 180)
# make deb   builds the Debian package in build-deb/ and runs lintian on it
# make test-deb  installs that package on this machine, runs it as a user,
#            and removes it again (as root)
# make bench measures vesk300 against /bin/true and fortune (a release build)
# make test-cross  builds for CROSS_ARCHES (s390x, big-endian; i386 and armhf,
#            32-bit) with Debian's cross compilers and runs every test under
#            qemu-user, in build-cross/ARCH
# make cross-builds  builds the programs for every Debian release
#            architecture, warnings as errors, in build-arches/ARCH
#
# Each installs the Debian packages it needs when they are missing (as root),
# or names the apt-get line to run. JOBS (default: the number of processors)
# is how many compilers, tests, lint processes and fuzz targets run at a time;
# FUZZ_JOBS, when given, sets the fuzz targets' apart.
#
# make configures each of its folders below with the tests on, whatever an
# earlier configure of the folder said. A build by hand (README.md) goes to a
# folder of its own, build-programs/, which make never uses.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
CROSS_BUILD ?= build-cross
ARCHES_BUILD ?= build-arches
FUZZ_SECONDS ?= 180
FUZZ_TEST_SECONDS ?= 4
JOBS       ?= $(shell nproc)
FUZZ_JOBS  ?= $(JOBS)

# The programs alone need only a compiler and the build tools; a build with
# the tests also needs their libraries.
PROGRAM_PACKAGES = g++ cmake ninja-build
BUILD_PACKAGES = $(PROGRAM_PACKAGES) libgtest-dev libvterm-dev libfaketime
TEST_PACKAGES  = $(BUILD_PACKAGES) faketime tmux util-linux groff-base

CONFIGURE = cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON

# The architectures whose tests run under qemu-user, and all that a package
# is built for; the cross compilers by their GNU triples.
CROSS_ARCHES   ?= s390x i386 armhf
RELEASE_ARCHES  = amd64 arm64 armel armhf i386 mips64el ppc64el riscv64 s390x
cross_compiler  = $(patsubst %,g++-%,$(foreach arch,$(1),$(or \
    $(if $(filter arm64,$(arch)),aarch64-linux-gnu),$(if $(filter armel,$(arch)),arm-linux-gnueabi), \
    $(if $(filter armhf,$(arch)),arm-linux-gnueabihf),$(if $(filter i386,$(arch)),i686-linux-gnu), \
    $(if $(filter mips64el,$(arch)),mips64el-linux-gnuabi64), \
    $(if $(filter ppc64el,$(arch)),powerpc64le-linux-gnu), \
    $(if $(filter riscv64,$(arch)),riscv64-linux-gnu),$(if $(filter s390x,$(arch)),s390x-linux-gnu))))
CROSS_PACKAGES  = $(TEST_PACKAGES) dpkg-dev locales qemu-user-static binfmt-support \
                  $(call cross_compiler,$(CROSS_ARCHES))
ARCHES_PACKAGES = $(PROGRAM_PACKAGES) dpkg-dev $(call cross_compiler,$(RELEASE_ARCHES))

LINT_PACKAGES  = clang-format clang-tidy-16
# clang 16: older ones lack the builtin behind std::source_location.
FUZZ_PACKAGES  = $(BUILD_PACKAGES) clang-16 libclang-rt-16-dev

DEB_PACKAGES = $(PROGRAM_PACKAGES) dpkg-dev lintian
# Debian's layout for games, and Debian's hardening flags. Only what the
# package holds is built: no tests (they are not written for those flags).
DEB_CONFIGURE = cmake -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF \
    -DVESK_BINDIR=games -DVESK_DATA_DIR=share/games/vesk300 \
    -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"

.PHONY: run test lint fuzz bench build build-asan build-fuzz deb test-deb test-cross \
        cross-builds clean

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
	FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Builds only vesk300 and the bundled collection, packed into
# $(BUILD)/data/drive, and shows it: what the build says goes to standard
# error, so that standard output is the screen alone.
run:
	@scripts/need-packages $(BUILD_PACKAGES)
	@$(CONFIGURE) -S . -B $(BUILD) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target vesk300 bundled_collection >&2
	@VESK_DRIVE=$(abspath $(BUILD))/data/drive $(BUILD)/app/vesk300

# Every stage runs even when an earlier one failed; the skipped tests are
# named with their reasons (a test that needs root skips for other users).
test:
	@scripts/need-packages $(sort $(TEST_PACKAGES) $(FUZZ_PACKAGES))
	@$(MAKE) --no-print-directory build build-asan build-fuzz
	@failed=""; \
	scripts/run-ctest $(BUILD) $(JOBS) || failed="$$failed $(BUILD)"; \
	ASAN_OPTIONS=verify_asan_link_order=0 scripts/run-ctest $(ASAN_BUILD) $(JOBS) \
	    || failed="$$failed $(ASAN_BUILD)"; \
	FUZZ_JOBS=$(FUZZ_JOBS) fuzz/run $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) || failed="$$failed $(FUZZ_BUILD)"; \
	if [ -n "$$failed" ]; then echo "make test: failures in$$failed" >&2; exit 1; fi

# vesk300 side by side with /bin/true and fortune (bench/run says what it prints).
bench:
	@bench/run

# Formatting of all code, static analysis of the product's code (clang-tidy 16
# knows std::source_location; one process per two files, JOBS at a time), and
# the folders' includes without a loop.
lint: build
	@scripts/need-packages $(LINT_PACKAGES)
	scripts/check-layers
	clang-format --dry-run --Werror $$(git ls-files '*.cc' '*.h')
	git ls-files '*.cc' | grep -v -e _test.cc -e '^fuzz/' -e '^tests/' \
	    | xargs -P $(JOBS) -n 2 clang-tidy-16 -p $(BUILD) --quiet 2>&1 \
	    | grep -E '(warning|error):' ; test $$? -eq 1

# The package, from a fresh configure so that the install folders (and the
# default drive root that follows them) are always Debian's.
deb:
	@scripts/need-packages $(DEB_PACKAGES)
	@rm -f $(DEB_BUILD)/CMakeCache.txt $(DEB_BUILD)/*.deb
	@$(DEB_CONFIGURE) -S . -B $(DEB_BUILD) > /dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS)
	@cd $(DEB_BUILD) && cpack -G DEB > /dev/null
	@echo "lintian $$(ls $(DEB_BUILD)/*.deb):"
	@lintian --fail-on error $(DEB_BUILD)/*.deb && echo "lintian: no errors"

test-deb: deb build
	@scripts/need-packages $(TEST_PACKAGES) man-db bsdextrautils
	@cmake --build $(BUILD) -j $(JOBS) --target installed_package_test
	package/test-deb $(BUILD) $(DEB_BUILD)

# Each architecture in turn; every one is tried even when an earlier one failed
# (scripts/cross-build says what each step does).
test-cross:
	@scripts/need-packages $(CROSS_PACKAGES)
	@mkdir -p $(CROSS_BUILD); failed=""; \
	for arch in $(CROSS_ARCHES); do \
	    scripts/cross-build $(CROSS_BUILD) $(JOBS) $$arch --test || failed="$$failed $$arch"; \
	done; \
	if [ -n "$$failed" ]; then echo "make test-cross: failures on$$failed" >&2; exit 1; fi

cross-builds:
	@scripts/need-packages $(ARCHES_PACKAGES)
	@mkdir -p $(ARCHES_BUILD); failed=""; \
	for arch in $(RELEASE_ARCHES); do \
	    scripts/cross-build $(ARCHES_BUILD) $(JOBS) $$arch || failed="$$failed $$arch"; \
	done; \
	if [ -n "$$failed" ]; then echo "make cross-builds: failures on$$failed" >&2; exit 1; fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(CROSS_BUILD) $(ARCHES_BUILD)
