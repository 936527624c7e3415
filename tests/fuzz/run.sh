#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each for a
# bounded time: tests/fuzz/run.sh [SECONDS] (default 60 per target).
# Inputs that crash are written to build-fuzz/artifacts/; the corpus of bad
# save files under tests/data/saves seeds the two save readers, the scenario
# scripts under tests/scenarios the script fuzzer, and the stored games under
# tests/replays the replay reader.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DROCKBORE_FUZZ=ON -DROCKBORE_TESTS=OFF -DROCKBORE_BENCH=OFF \
  -DROCKBORE_SANITIZE=ON >/dev/null
cmake --build build-fuzz --target ini_fuzz loadgame_fuzz script_fuzz replay_fuzz -- -j4

# A fuzzer is guided only by the code that is instrumented: the libraries
# under test must carry the coverage counters, not only the harnesses.
for lib in engine game console; do
  # Without -q, grep reads all of nm's output: stopping early would end nm
  # with SIGPIPE, which pipefail takes for a miss.
  if ! nm "build-fuzz/lib$lib.a" | grep __sanitizer_cov_8bit_counters_init >/dev/null; then
    echo "build-fuzz/lib$lib.a has no coverage instrumentation" >&2
    exit 1
  fi
done

mkdir -p build-fuzz/artifacts
status=0
for target in ini_fuzz loadgame_fuzz script_fuzz replay_fuzz; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  log=build-fuzz/$target.log
  echo "== $target for ${seconds}s (log: $log)"
  seeds=tests/data/saves
  [ "$target" = script_fuzz ] && seeds=tests/scenarios
  [ "$target" = replay_fuzz ] && seeds=tests/replays
  if build-fuzz/$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix=build-fuzz/artifacts/$target- "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
