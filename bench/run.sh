#!/usr/bin/env bash
# Measures zolvo against the least work it must do (floor.cpp), against what
# a user would type instead and against the physical limits of each large
# case, and optionally against an earlier build, and prints one table of
# median ratios.
#
#   bench/run.sh [--quick] [--against REV]
#
#   (no option)    the full benchmark: about 3.5 minutes on an 8-core machine,
#                  about 5 with --against 99b22d2
#   --quick        small sizes, one run each: checks that every step still
#                  works and that the floor agrees with the tool
#   --against REV  also builds commit REV from this clone's git history and
#                  compares the tool with it, which needs REV in the history
#                  (not in a shallow clone or a release tarball)
#
# It fails if a step fails or the output of the floor (or of REV) differs
# from the tool's; times and memory are reported, never asserted.
set -euo pipefail

usage() {
    echo "usage: $0 [--quick] [--against REV]" >&2
    exit 2
}
quick=0
against=
while [ $# -gt 0 ]; do
    case "$1" in
    --quick) quick=1 ;;
    --against)
        if [ $# -lt 2 ] || [ -z "$2" ]; then usage; fi
        against=$2
        shift
        ;;
    *) usage ;;
    esac
    shift
done

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zolvo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s\n' "$*" >&2; }

# --- the earlier build's source ------------------------------------------------------
# Looked up first, so that a missing commit fails before anything is installed.
needs=()
if [ -n "$against" ]; then
    if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" != "$(cd "$root" && pwd -P)" ]; then
        echo "$0: --against $against needs a git clone, and $root is not one (a release tarball?)" >&2
        exit 1
    fi
    if ! against_commit=$(git -C "$root" rev-parse --verify --quiet "$against^{commit}"); then
        why=
        if [ "$(git -C "$root" rev-parse --is-shallow-repository)" = true ]; then
            why="; this is a shallow clone, without the earlier commits (git fetch --unshallow brings them)"
        fi
        echo "$0: --against $against: no such commit in this clone's history$why" >&2
        exit 1
    fi
    # Trees from before the grapheme classes moved to utf8proc read them
    # through ICU.
    if git -C "$root" show "$against_commit:CMakeLists.txt" | grep -qi icu; then
        needs+=(libicu-dev)
    fi
fi

# --- what the benchmark needs --------------------------------------------------
bash "$root/scripts/deps.sh" --caller "$0" hyperfine time libbenchmark-dev python3 "${needs[@]}" >&2

# --- sizes ------------------------------------------------------------------------
if [ $quick -eq 1 ]; then
    all_lines=100 big_output=$((1 << 20)) listing_lines=10000 mid_lines=1000 small_lines=100 numbers=1000
    gbench_args=(--benchmark_min_time=0.01)
else
    all_lines=2000 big_output=$((1 << 30)) listing_lines=1000000 mid_lines=100000 small_lines=1000 numbers=100000
    gbench_args=(--benchmark_repetitions=10 --benchmark_report_aggregates_only=true)
fi

# --- builds -----------------------------------------------------------------------
# Small builds: more than four jobs gain little, and the machine may be shared.
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4
# Both names of the test switch, for trees from before and after it changed.
cmake_args=(-DCMAKE_BUILD_TYPE=Release -DZOLVO_TESTS=OFF -DBUILD_TESTING=OFF)
build() { # SOURCE BUILD [TARGET]
    local target=()
    [ $# -lt 3 ] || target=(--target "$3")
    if ! cmake -S "$1" -B "$2" "${cmake_args[@]}" >"$work/build.log" 2>&1 ||
        ! cmake --build "$2" -j "$jobs" "${target[@]}" >>"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        return 1
    fi
}
step "building the tool, the floor and the micro-benchmark"
build "$root" "$work/build"
tool=$work/build/zolvo
build "$here" "$work/build-bench" fields_bench
# The earlier build, built the same way.
earlier=
if [ -n "$against" ]; then
    step "building $against"
    mkdir "$work/earlier"
    git -C "$root" archive "$against_commit" | tar -x -C "$work/earlier"
    build "$work/earlier" "$work/earlier/build"
    earlier=$work/earlier/build/zolvo
fi
floor=$work/floor
# No C++ runtime in the floor: loading one is not part of the work.
g++ -std=c++20 -O2 -Wall -Wextra -fno-exceptions -fno-rtti -Wl,--as-needed -I"$root/src" "$here/floor.cpp" \
    -o "$floor"
gcc -O2 -Wall -static "$here/with_args.c" -o "$work/with_args"

# --- fixtures -----------------------------------------------------------------------
# The tool and the floor read the crontab with "crontab -l" through PATH; this
# stand-in gives the bytes of the file that ZOLVO_BENCH_CRONTAB names.
mkdir "$work/bin" "$work/fx"
cat >"$work/bin/crontab" <<'EOF'
#!/bin/sh
exec cat "$ZOLVO_BENCH_CRONTAB"
EOF
chmod +x "$work/bin/crontab"
export PATH="$work/bin:$PATH"
use_crontab() { export ZOLVO_BENCH_CRONTAB="$work/fx/$1"; }
fixture() { python3 "$here/fixtures.py" "$1" "$work/fx/$2" "${@:3}"; }

step "making fixtures"
: >"$work/fx/empty"
fixture repeat one 1 true
fixture repeat all "$all_lines" true
fixture repeat big 1 "head -c $big_output /dev/zero"
fixture mixed listing "$listing_lines"
fixture mixed mid "$mid_lines"
fixture mixed small "$small_lines"
fixture mixed numbered "$numbers"
listing_bytes=$(stat -c %s "$work/fx/listing")
python3 -c 'import random, sys
n = int(sys.argv[1]); numbers = list(range(1, n + 1)); random.Random(5).shuffle(numbers)
print(" ".join(map(str, numbers)))' "$numbers" >"$work/fx/numbers"

# --- checks and measurements ----------------------------------------------------------
rows=$work/rows.tsv
: >"$rows"
row() { (
    IFS=$'\t'
    echo "$*"
) >>"$rows"; }

# The floor only counts as a yardstick while it prints what the tool prints,
# and the earlier build only while the tool still prints what it printed.
same_output() { # ARGS...
    local other
    for other in "$floor" ${earlier:+"$earlier"}; do
        if ! cmp -s <(
            set +e
            "$tool" "$@"
            echo "exit $?"
        ) <(
            set +e
            "$other" "$@"
            echo "exit $?"
        ); then
            echo "run.sh: the output of $other differs from the tool's for: ${*:1:4}" >&2
            exit 1
        fi
    done
}

# Shared and virtual machines drift by more than the differences to be seen,
# so every case runs in rounds, each of all its commands in turn, and a median
# is taken over the runs of all rounds together.
plan() { # ROUNDS RUNS-PER-ROUND WARMUP-PER-ROUND
    if [ $quick -eq 1 ]; then
        rounds=1 runs=(--runs 1)
    else
        rounds=$1 runs=(--runs "$2" --warmup "$3")
    fi
}
# Runs the named commands of a case in rounds; a row then refers to one of
# them as h:CASE:NAME (see h below).
in_rounds() { # CASE NAME COMMAND [NAME COMMAND...]
    # The command named earlier is left out when there is no earlier build.
    local case=$1 args=() round
    shift
    while [ $# -gt 0 ]; do
        if [ "$1" != earlier ] || [ -n "$earlier" ]; then args+=(-n "$1" "$2"); fi
        shift 2
    done
    for ((round = 1; round <= rounds; round++)); do
        hyperfine -N --style none --export-json "$work/$case.$round.json" "${runs[@]}" "${args[@]}" >&2
    done
}
h() { echo "h:$work/$1:$2"; } # CASE NAME
# A row against the earlier build, named with the revision it was built from.
earlier_row() { # KIND CASE TOOL EARLIER TARGET
    [ -z "$earlier" ] || row "$1" "$2: tool vs $against" "${@:3}"
}

# Peak resident set, in KiB, of one run with the output thrown away.
peak_rss() {
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null || return 1
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

# What a user would type in place of -ra.
one_liner="bash -c \"crontab -l | grep -v '^\$' | cat -n\""

step "-l 1 running true"
use_crontab one
same_output -l 1
plan 20 10 2
in_rounds one tool "$tool -l 1" floor "$floor -l 1" earlier "$earlier -l 1"
row ratio "-l 1, true: tool vs floor" "$(h one tool)" "$(h one floor)" "<=1.05"
earlier_row ratio "-l 1, true" "$(h one tool)" "$(h one earlier)" "<=1.05"

step "-a over $all_lines lines of true"
use_crontab all
same_output -a
plan 6 1 0
in_rounds all tool "$tool -a" floor "$floor -a" earlier "$earlier -a"
row ratio "-a, $all_lines x true: tool vs floor" "$(h all tool)" "$(h all floor)" "<=1.03"
earlier_row ratio "-a, $all_lines x true" "$(h all tool)" "$(h all earlier)" "<=1.05"

step "-l 1 writing $big_output bytes"
use_crontab big
# The check also brings the memory in: on a virtual machine the first touch
# of fresh memory can cost many times what the later ones do.
same_output -l 1
plan 6 1 0
in_rounds big tool "$tool -l 1" floor "$floor -l 1" earlier "$earlier -l 1" \
    "head -c" "bash -c \"head -c $big_output /dev/zero\"" \
    "head -c | cat" "bash -c \"head -c $big_output /dev/zero | cat\""
row ratio "-l 1, $big_output B output: tool vs floor" "$(h big tool)" "$(h big floor)" "<=1.15"
earlier_row ratio "-l 1, $big_output B output" "$(h big tool)" "$(h big earlier)" "<=0.4"
row ratio "-l 1, $big_output B output: tool vs head -c" "$(h big tool)" "$(h big "head -c")" "<=2.5"
row ratio "-l 1, $big_output B output: tool vs head -c | cat" "$(h big tool)" "$(h big "head -c | cat")" "-"
row rss "-l 1, $big_output B output: tool" "$(peak_rss "$tool" -l 1)" "$((big_output / 1024 + 16 * 1024))"

step "-ra over $listing_lines lines ($listing_bytes bytes)"
use_crontab listing
same_output -ra
plan 8 3 1
in_rounds listing tool "$tool -ra" floor "$floor -ra" earlier "$earlier -ra" \
    "one-liner" "$one_liner" "crontab -l" "bash -c \"crontab -l\""
row ratio "-ra, $listing_lines lines: tool vs floor" "$(h listing tool)" "$(h listing floor)" "<=1.2"
row ratio "-ra, $listing_lines lines: tool vs one-liner" "$(h listing tool)" "$(h listing one-liner)" "<=0.8"
earlier_row ratio "-ra, $listing_lines lines" "$(h listing tool)" "$(h listing earlier)" "<=0.5"
row ratio "-ra, $listing_lines lines: tool vs crontab -l" "$(h listing tool)" "$(h listing "crontab -l")" "-"
listing_limit=$(((listing_bytes * 11 / 10 + 16 * listing_lines + 8 * 1024 * 1024) / 1024))
row rss "-ra, $listing_lines lines: tool" "$(peak_rss "$tool" -ra)" "$listing_limit"

step "-ra over $mid_lines lines"
use_crontab mid
same_output -ra
plan 8 5 1
in_rounds mid tool "$tool -ra" "one-liner" "$one_liner" "crontab -l" "bash -c \"crontab -l\""
row ratio "-ra, $mid_lines lines: tool vs one-liner" "$(h mid tool)" "$(h mid one-liner)" "<=1.0"
row ratio "-ra, $mid_lines lines: tool vs crontab -l" "$(h mid tool)" "$(h mid "crontab -l")" "-"

step "-ra over $small_lines lines"
use_crontab small
same_output -ra
# This case is there for the earlier build alone.
if [ -n "$earlier" ]; then
    plan 20 10 2
    in_rounds small tool "$tool -ra" earlier "$earlier -ra"
    earlier_row ratio "-ra, $small_lines lines" "$(h small tool)" "$(h small earlier)" "<=1.05"
fi

step "-r with $numbers line numbers"
use_crontab numbered
# shellcheck disable=SC2046 # one argument per number
same_output -r $(cat "$work/fx/numbers")
# All start through with_args, so its small cost is on every side. The
# floor's own ratio and the cost of passing the numbers at all show how
# much of the ratio is the tool's.
plan 5 4 1
in_rounds numbered \
    "tool -r" "$work/with_args $work/fx/numbers $tool -r" \
    "tool -ra" "$work/with_args $work/fx/empty $tool -ra" \
    "floor -r" "$work/with_args $work/fx/numbers $floor -r" \
    "floor -ra" "$work/with_args $work/fx/empty $floor -ra" \
    "true with the numbers" "$work/with_args $work/fx/numbers /bin/true" \
    "true without them" "$work/with_args $work/fx/empty /bin/true"
row ratio "-r, $numbers numbers, shuffled: -r vs -ra" "$(h numbered "tool -r")" "$(h numbered "tool -ra")" "<=1.5"
row ratio "-r, $numbers numbers, shuffled: floor -r vs -ra" "$(h numbered "floor -r")" "$(h numbered "floor -ra")" "-"
row time "exec with $numbers arguments (true)" "$(h numbered "true with the numbers")"
row time "exec without them (true)" "$(h numbered "true without them")"

step "cutting a line of about 1 MiB into fields"
"$work/build-bench/fields_bench" "${gbench_args[@]}" --benchmark_out="$work/fields.json" \
    --benchmark_out_format=json >&2
fields=$work/fields.json
row ratio "fields, 1 MiB: non-ASCII vs ASCII" "g:$fields:BM_parseNonAscii" "g:$fields:BM_parseAscii" "<=3"
row ratio "fields, 1 MiB: ASCII vs plain split" "g:$fields:BM_parseAscii" "g:$fields:BM_plainSplit" "<=2"

step "results"
thp=/sys/kernel/mm/transparent_hugepage/enabled
if [ -r $thp ]; then
    thp_mode=$(sed 's/.*\[\(.*\)\].*/\1/' $thp)
else
    thp_mode="not offered"
fi
echo "machine: $(nproc) cores, transparent huge pages: $thp_mode"
if [ -n "$against" ]; then
    short=$(git -C "$root" rev-parse --short "$against_commit")
    if [ "$short" = "$against" ]; then
        echo "earlier build: $against"
    else
        echo "earlier build: $against ($short)"
    fi
else
    echo "earlier build: none (--against REV adds one)"
fi
echo
table_args=("$rows")
[ $quick -eq 0 ] || table_args+=(--quick)
python3 "$here/table.py" "${table_args[@]}"
