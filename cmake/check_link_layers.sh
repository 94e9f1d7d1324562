#!/usr/bin/env bash
# check_link_layers.sh <library.a>... (in the layer order, lowest first)
# Fails when a library uses a symbol that only libraries above it define: the include check
# sees headers, this one sees what was compiled (a declaration written by hand, an
# extern, a template instantiated from a higher header). Prints each symbol once per
# library, with the lowest library above that defines it.
set -euo pipefail
NM=${NM:-nm}
CXXFILT=${CXXFILT:-c++filt}
if [ $# -eq 0 ]; then
  echo "usage: check_link_layers.sh <library.a>..." >&2
  exit 2
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
for lib in "$@"; do
  name=$(basename "$lib")
  name=${name#lib}
  name=${name%.a}
  # POSIX output: "symbol type value size"; archive member headers end with a colon.
  "$NM" -P -g "$lib" 2>/dev/null | awk -v i="$i" -v name="$name" '
    NF >= 2 && $1 !~ /:$/ {
      if ($2 == "U") print "U", i, name, $1
      else if ($2 != "w" && $2 != "v") print "D", i, name, $1
    }' >> "$tmp/symbols"
  i=$((i + 1))
done
# Lowest definer of each symbol; a use is wrong when it lies above the user.
awk '
  $1 == "D" { if (!($4 in low) || $2 < low[$4]) { low[$4] = $2; lowname[$4] = $3 } next }
  { use[NR] = $0 }
  END {
    for (n in use) {
      split(use[n], f, " ")
      if ((f[4] in low) && low[f[4]] > f[2]) print f[3] "\t" f[4] "\t" lowname[f[4]]
    }
  }' "$tmp/symbols" | sort -u > "$tmp/faults"
if [ -s "$tmp/faults" ]; then
  while IFS=$'\t' read -r user sym definer; do
    echo "$user uses $(echo "$sym" | "$CXXFILT"), defined only above it (in $definer)"
  done < "$tmp/faults"
  echo "$(wc -l < "$tmp/faults") symbol use(s) break the layer order" >&2
  exit 1
fi
echo "$# libraries use only symbols of their own and of the libraries below them"
