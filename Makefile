# The two commands of the README. Both install missing Debian packages first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
ASAN_TARGETS := test_platform_base test_core test_platform_ui test_sanitized_suites quendal
# CI needs no debugger information (a quarter less compile time); the sanitizer build keeps the
# line tables its reports name.
ifneq ($(CI),)
BUILD_TYPE_ARGS := -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
ASAN_TYPE_ARGS  := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
else
BUILD_TYPE_ARGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: all setup build test run bench clean

all: build

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) $(BUILD_TYPE_ARGS) > $(BUILD).configure.log 2>&1 || { cat $(BUILD).configure.log; exit 1; }
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
ifneq ($(CI),)
	@cmake -S . -B $(ASAN_BUILD) $(ASAN_TYPE_ARGS) -DQUENDAL_SANITIZE=ON -DQUENDAL_BASE_ONLY=ON -DQUENDAL_WINDOW_LAYER=ON -DQUENDAL_SANITIZED_SUITES=ON > $(ASAN_BUILD).configure.log 2>&1 || { cat $(ASAN_BUILD).configure.log; exit 1; }
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TARGETS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -L 'platform_base|core'
	# The window layer's tests, the chosen suites of the controls, the reports and the program
	# (the card reader and router, the time import and export, the PDF writer, list printing) and
	# the program's own start look for use after free and undefined behaviour; what Qt itself
	# keeps until exit is not counted as a leak. The file dialogs' tests drive Qt's own dialog,
	# whose folder listing runs in a thread of its own and loses the race with their typing when
	# the sanitizer slows it down: they run in the plain build only.
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -L 'platform_ui|sanitized|program' -E '^FileDialog$$'
endif

# The build makes the program in $(BUILD)/run beside its language file and manual. It starts in
# RUN_DIR, whose "daten" folder is the default data folder; QUENDAL_DATEN or the per-user value
# "Daten" choose another base folder.
RUN_DIR ?= $(BUILD)/run
run: build
	@mkdir -p $(RUN_DIR)
	cd $(RUN_DIR) && $(abspath $(BUILD))/run/quendal

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	$(BUILD)/bench/bench_store
	$(BUILD)/bench/bench_records
	$(BUILD)/bench/bench_ownermap
	$(BUILD)/bench/bench_walk
	$(BUILD)/bench/bench_settings_check
	$(BUILD)/bench/bench_swipe
	$(BUILD)/bench/bench_employees
	$(BUILD)/bench/bench_reports
	$(BUILD)/bench/bench_report_list
	$(BUILD)/bench/bench_start
	$(BUILD)/bench/bench_listprint
	$(BUILD)/bench/bench_pdf
	$(BUILD)/bench/bench_preview
	$(BUILD)/bench/bench_planner

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BUILD).configure.log $(ASAN_BUILD).configure.log
