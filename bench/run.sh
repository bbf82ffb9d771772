#!/usr/bin/env bash
# Measures zolvo against the least work it must do (floor.cpp) and against
# what a user would type instead, and prints one table of median ratios.
#
#   bench/run.sh           the full benchmark (a few minutes)
#   bench/run.sh --quick   small sizes, one run each: checks that every step
#                          still works and that the floor agrees with the tool
#
# Either way it fails if a step fails or the floor's output differs from the
# tool's; times and memory are reported, never asserted.
set -euo pipefail

quick=0
case "${1-}" in
--quick) quick=1 ;;
"") ;;
*)
    echo "usage: $0 [--quick]" >&2
    exit 2
    ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zolvo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s\n' "$*" >&2; }

# --- what the benchmark needs --------------------------------------------------
bash "$root/scripts/deps.sh" hyperfine time libbenchmark-dev python3 >&2

# --- sizes ------------------------------------------------------------------------
if [ $quick -eq 1 ]; then
    all_lines=100 big_output=$((1 << 20)) listing_lines=10000 numbers=1000
    gbench_args=(--benchmark_min_time=0.01)
else
    all_lines=2000 big_output=$((1 << 30)) listing_lines=1000000 numbers=100000
    gbench_args=(--benchmark_repetitions=10 --benchmark_report_aggregates_only=true)
fi

# --- builds -----------------------------------------------------------------------
jobs=$(nproc)
build_tool() { # DIR [CMAKE ARGS...]
    local dir=$1
    shift
    if ! cmake -S "$root" -B "$dir" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release "$@" >"$work/build.log" 2>&1 ||
        ! cmake --build "$dir" -j "$jobs" >>"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        return 1
    fi
}
step "building the tool, the floor and the micro-benchmark"
build_tool "$work/build"
tool=$work/build/zolvo
floor=$work/floor
# No C++ runtime in the floor: loading one is not part of the work. The
# second floor waits for each child to exit before it goes on, which the
# tool must not do; it shows what that serialising alone is worth.
g++ -std=c++20 -O2 -Wall -Wextra -fno-exceptions -fno-rtti -Wl,--as-needed "$here/floor.cpp" -o "$floor"
g++ -std=c++20 -O2 -Wall -Wextra -fno-exceptions -fno-rtti -Wl,--as-needed -DFLOOR_WAITS "$here/floor.cpp" \
    -o "$work/floor-waits"
g++ -std=c++20 -O2 -Wall -Wextra -I"$root/src" "$here/fields_bench.cpp" "$work/build/libzolvo_core.a" \
    -lbenchmark -lpthread -lutf8proc -o "$work/fields_bench"
printf '#include <iostream>\nint main() { std::cout << "hello, world\\n"; }\n' >"$work/hello.cpp"
g++ -std=c++20 -O2 "$work/hello.cpp" -o "$work/hello"
g++ -std=c++20 -O2 -static-libstdc++ -static-libgcc "$work/hello.cpp" -o "$work/hello-static"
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
fixture repeat one 1 true >/dev/null
fixture repeat all "$all_lines" true >/dev/null
fixture repeat big 1 "head -c $big_output /dev/zero" >/dev/null
listing_count=$(fixture mixed listing "$listing_lines")
listing_bytes=$(stat -c %s "$work/fx/listing")
fixture mixed numbered "$numbers" >/dev/null
python3 -c 'import random, sys
n = int(sys.argv[1]); numbers = list(range(1, n + 1)); random.Random(5).shuffle(numbers)
print(" ".join(map(str, numbers)))' "$numbers" >"$work/fx/numbers"
seq 1 "$numbers" | tr '\n' ' ' >"$work/fx/ascending"

# --- checks and measurements ----------------------------------------------------------
rows=$work/rows.tsv
: >"$rows"
row() { (
    IFS=$'\t'
    echo "$*"
) >>"$rows"; }

# The floor only counts as a yardstick while it prints what the tool prints.
same_output() { # ARGS...
    if ! cmp -s <(
        set +e
        "$tool" "$@"
        echo "exit $?"
    ) <(
        set +e
        "$floor" "$@"
        echo "exit $?"
    ); then
        echo "run.sh: the floor's output differs from the tool's for: ${*:1:4}" >&2
        exit 1
    fi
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
in_rounds() { # FUNCTION
    for ((round = 1; round <= rounds; round++)); do
        "$1"
    done
}
measure() { # NAME [HYPERFINE ARGS...]
    local name=$1
    shift
    hyperfine --style none --export-json "$work/$name.$round.json" "${runs[@]}" "$@" >&2
}

# Peak resident set, in KiB, of one run with the output thrown away.
peak_rss() {
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null || return 1
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

step "-l 1 running true"
use_crontab one
same_output -l 1
same_output -a
one_round() {
    measure one -N -n tool "$tool -l 1" -n floor "$floor -l 1"
    measure one-shell -n pipeline "crontab -l | grep -v '^\$' | sed -n 1p | cut -d' ' -f6- | bash"
}
plan 20 10 2
in_rounds one_round
row ratio "-l 1, true: tool vs floor" "h:$work/one:0" "h:$work/one:1" "<=1.05"
row ratio "-l 1, true: tool vs pipeline" "h:$work/one:0" "h:$work/one-shell:0" "-"

step "start cost"
use_crontab empty
same_output -ra
start_commands=(
    "C++ hello world" "$work/hello"
    "C++ hello world, runtime linked in" "$work/hello-static"
    "bash -c 'crontab -l' alone" "/bin/bash -c 'crontab -l'"
    "floor -ra, empty crontab" "$floor -ra"
    "tool -ra, empty crontab" "$tool -ra"
)
start_round() {
    local args=() i
    for ((i = 0; i < ${#start_commands[@]}; i += 2)); do
        args+=(-n "${start_commands[i]}" "${start_commands[i + 1]}")
    done
    measure start -N "${args[@]}"
}
plan 20 10 2
in_rounds start_round
for ((i = 0; i < ${#start_commands[@]}; i += 2)); do
    row time "${start_commands[i]}" "h:$work/start:$((i / 2))"
done
row ratio "start, empty crontab: tool vs floor" "h:$work/start:4" "h:$work/start:3" "-"
row ratio "start: tool vs C++ hello world" "h:$work/start:4" "h:$work/start:0" "-"

step "-a over $all_lines lines of true"
use_crontab all
same_output -a
all_round() { measure all -N -n tool "$tool -a" -n floor "$floor -a" -n "floor, waiting" "$work/floor-waits -a"; }
plan 6 1 0
in_rounds all_round
row ratio "-a, $all_lines x true: tool vs floor" "h:$work/all:0" "h:$work/all:1" "<=1.03"
row ratio "-a, $all_lines x true: floor, waiting vs floor" "h:$work/all:2" "h:$work/all:1" "-"

step "-l 1 writing $big_output bytes"
use_crontab big
# The check also brings the memory in: on a virtual machine the first touch
# of fresh memory can cost many times what the later ones do.
same_output -l 1
big_round() { measure big -N -n tool "$tool -l 1" -n floor "$floor -l 1"; }
plan 8 1 0
in_rounds big_round
row ratio "-l 1, $big_output B output: tool vs floor" "h:$work/big:0" "h:$work/big:1" "<=1.15"
big_limit=$((big_output / 1024 + 16 * 1024))
tool_rss=$(peak_rss "$tool" -l 1)
floor_rss=$(peak_rss "$floor" -l 1)
row rss "-l 1, $big_output B output: tool" "$tool_rss" "$big_limit"
row rss "-l 1, $big_output B output: floor" "$floor_rss" "$big_limit"

step "-ra over $listing_count lines ($listing_bytes bytes)"
use_crontab listing
same_output -ra
listing_round() {
    measure listing -N -n tool "$tool -ra" -n floor "$floor -ra"
    measure listing-shell -n pipeline "crontab -l | grep -v '^\$' | cat -n"
}
plan 8 3 1
in_rounds listing_round
row ratio "-ra, $listing_count lines: tool vs floor" "h:$work/listing:0" "h:$work/listing:1" "<=1.2"
row ratio "-ra, $listing_count lines: tool vs pipeline" "h:$work/listing:0" "h:$work/listing-shell:0" "<1"
listing_limit=$(((listing_bytes * 11 / 10 + 16 * listing_count + 8 * 1024 * 1024) / 1024))
tool_rss=$(peak_rss "$tool" -ra)
floor_rss=$(peak_rss "$floor" -ra)
row rss "-ra, $listing_count lines: tool" "$tool_rss" "$listing_limit"
row rss "-ra, $listing_count lines: floor" "$floor_rss" "$listing_limit"

step "-r with $numbers line numbers"
use_crontab numbered
# shellcheck disable=SC2046 # one argument per number
same_output -r $(cat "$work/fx/numbers")
# All start through with_args, so its small cost is on every side. The
# others show the same numbers in order, what the floor needs and what
# passing the numbers costs by itself.
numbered_round() {
    measure numbered -N \
        -n "tool -r" "$work/with_args $work/fx/numbers $tool -r" \
        -n "tool -ra" "$work/with_args $work/fx/empty $tool -ra" \
        -n "tool -r, in order" "$work/with_args $work/fx/ascending $tool -r" \
        -n "floor -r" "$work/with_args $work/fx/numbers $floor -r" \
        -n "floor -ra" "$work/with_args $work/fx/empty $floor -ra" \
        -n "true with the numbers" "$work/with_args $work/fx/numbers /bin/true" \
        -n "true without them" "$work/with_args $work/fx/empty /bin/true"
}
plan 5 4 1
in_rounds numbered_round
row ratio "-r, $numbers numbers, shuffled: -r vs -ra" "h:$work/numbered:0" "h:$work/numbered:1" "<=1.5"
row ratio "-r, $numbers numbers, in order: -r vs -ra" "h:$work/numbered:2" "h:$work/numbered:1" "-"
row ratio "-r, $numbers numbers, shuffled: tool vs floor" "h:$work/numbered:0" "h:$work/numbered:3" "-"
row ratio "-r, $numbers numbers, shuffled: floor -r vs -ra" "h:$work/numbered:3" "h:$work/numbered:4" "-"
row time "exec with $numbers arguments (true)" "h:$work/numbered:5"
row time "exec without them (true)" "h:$work/numbered:6"

step "cutting a line of about 1 MiB into fields"
"$work/fields_bench" "${gbench_args[@]}" --benchmark_out="$work/fields.json" --benchmark_out_format=json >&2
row ratio "fields, 1 MiB: non-ASCII vs ASCII" "g:$work/fields.json:BM_parseNonAscii" "g:$work/fields.json:BM_parseAscii" "<=3"
row ratio "fields, 1 MiB: ASCII vs plain split" "g:$work/fields.json:BM_parseAscii" "g:$work/fields.json:BM_plainSplit" "<=2"

step "results"
echo "cores: $(nproc)"
echo
table_args=("$rows")
[ $quick -eq 0 ] || table_args+=(--quick)
python3 "$here/table.py" "${table_args[@]}"
