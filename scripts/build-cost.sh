#!/usr/bin/env bash
# Compile seconds of the last build, per folder (src and tests apart), and link seconds,
# from ninja's log.
# Usage: scripts/build-cost.sh [build-folder] [count of slowest units, default 15]
# A unit's seconds are its wall time in the log: close to its CPU time when the build
# ran with no more jobs than free cores. Unity batches and precompiled headers count
# for the folder of their target.
set -euo pipefail

build_dir=${1:-build}
slowest=${2:-15}
log="$build_dir/.ninja_log"
if [ ! -f "$log" ]; then
  echo "no $log: build first" >&2
  exit 1
fi

# Target names flatten a folder's slashes to underscores, and folder names hold underscores
# too: each target name is looked up among the folders of src/ and tests/.
root=$(cd "$(dirname "$0")/.." && pwd)
folders=$(cd "$root" && find src tests -mindepth 1 -type d -not -path '*/data*' | sed 's|^[a-z]*/||' | sort -u | tr '\n' ' ')

# The log appends a line per run of a step: the last line of each output is the last build's.
awk -v slowest="$slowest" -v FILENAME_LOG="$log" -v FOLDERS="$folders" '
  BEGIN {
    n = split(FOLDERS, fl, " ")
    for (i = 1; i <= n; i++) { flat = fl[i]; gsub(/\//, "_", flat); folder[flat] = fl[i] }
  }
  function unflatten(t) {
    if (t in folder) return folder[t]
    gsub(/_/, "/", t); return t
  }
  function folder_of(out,   t, rest) {
    # <dir>/CMakeFiles/<target>.dir/<path>.o
    if (!match(out, /CMakeFiles\/[^\/]+\.dir\//)) return ""
    t = substr(out, RSTART + 11, RLENGTH - 16)
    rest = substr(out, RSTART + RLENGTH)
    if (t ~ /^trimora_test_support$/) return "tests/support"
    if (t ~ /^trimora_test_child$/) return "tests/helpers"
    if (t ~ /^trimora-viewer$/ || t ~ /^trimora_app$/) return "src/app"
    if (out ~ /^bench\//) return "bench"
    if (t ~ /^trimora_/) {
      # A unit of the folder itself names its folder; a batch or a header names the target.
      if (rest ~ /\// && rest !~ /^(Unity|CMakeFiles|cmake_pch|trimora_[^\/]*_autogen)/) {
        sub(/\/[^\/]+$/, "", rest); return "src/" rest
      }
      sub(/^trimora_/, "", t); return "src/" unflatten(t)
    }
    if (t ~ /^test_/) { sub(/^test_/, "", t); return "tests/" unflatten(t) }
    if (out ~ /^bench\//) return "bench"
    if (out ~ /^tools\//) { split(out, p, "/"); return "tools/" p[2] }
    return "other"
  }
  /^#/ { next }
  NF >= 4 { last[$4] = ($2 - $1) / 1000.0 }
  END {
    for (out in last) {
      # Links: the test programs, the other programs and the static libraries.
      if (out ~ /(^|\/)tests\/test_[^\/]*$/) { link["tests"] += last[out]; nlink["tests"]++; continue }
      if (out ~ /\.a$/) { link["libraries"] += last[out]; nlink["libraries"]++; continue }
      if (out ~ /^(src\/app\/[^\/.]*|tools\/.*\/[^\/.]*|tests\/trimora_test_child|bench\/[^\/.]*)$/) {
        link["programs"] += last[out]; nlink["programs"]++; continue
      }
      if (out !~ /\.(o|obj|gch)$/) continue
      f = folder_of(out)
      secs[f] += last[out]; units[f]++
      total += last[out]; n++
      unit[n] = out; cost[n] = last[out]
    }
    printf "Compile seconds per folder, from %s (%d units)\n", FILENAME_LOG, n
    split("src tests tools bench other", groups, " ")
    for (g = 1; g <= 5; g++) {
      sub_total = 0; shown = 0
      cmd = "sort -k2,2nr"
      for (f in secs) {
        top = f; sub(/\/.*/, "", top)
        if (top != groups[g]) continue
        printf "%-26s %8.1f s %4d units\n", f, secs[f], units[f] | cmd
        sub_total += secs[f]; shown = 1
      }
      close(cmd)
      if (shown) printf "%-26s %8.1f s\n", groups[g] " (all)", sub_total
    }
    printf "%-26s %8.1f s\n", "total", total
    for (g in link) printf "%-26s %8.1f s %4d links\n", "links: " g, link[g], nlink[g]
    printf "Slowest %d units\n", slowest
    cmd = "sort -k1,1nr | head -n " slowest
    for (i = 1; i <= n; i++) printf "%8.1f s %s\n", cost[i], unit[i] | cmd
    close(cmd)
  }
' "$log"
