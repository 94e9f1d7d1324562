#!/usr/bin/env bash
# bash check_number_locale.sh <tree>
# Numbers to text and back go through src/foundation/number_format (always "."), never
# through the C or C++ locale, which the program's Qt application sets from LANG. Fails,
# printing each offending line of <tree>/src, on
# - a format string with a real conversion (%f, %.3f, %g, %e, %a ...): the printf family
#   writes the locale's decimal separator;
# - stod, stof, stold, strtod, strtof, strtold, atof, and scanf-family calls with a real
#   conversion: they read with it;
# - std::to_string or to_wstring of a float or double ("%f" inside);
# - a stream given a named locale, a global locale other than the classic one, setlocale,
#   and a file that sets a stream's real format (std::fixed, std::setprecision ...)
#   without imbuing the classic locale.
# A grep-level check: an argument whose type only the compiler knows (std::to_string(x)
# of a double x) escapes it; the locale runs of the test programs catch what it shows.
set -u
tree=${1:?usage: check_number_locale.sh <tree>}
cd "$tree" || exit 2

# Places that are no number shown or stored: the formatter itself, and lines whose
# conversions are not the locale's (path, then a fixed text of the line).
allowed_files=(
  src/foundation/number_format.cpp  # the one number formatter
)
allowed_lines=(
  'src/foundation/ke_toolsGen_text.cpp:std::locale("C.UTF-8")'  # character classes only
)

is_allowed() {  # file line-text
  local f
  for f in "${allowed_files[@]}"; do [[ "$1" == "$f" ]] && return 0; done
  local entry
  for entry in "${allowed_lines[@]}"; do
    [[ "$1" == "${entry%%:*}" && "$2" == *"${entry#*:}"* ]] && return 0
  done
  return 1
}

status=0
declare -A seen
report() {  # file:line:text reason
  local where=$1 reason=$2
  local file=${where%%:*} rest=${where#*:}
  local text=${rest#*:}
  is_allowed "$file" "$text" && return
  [[ -n "${seen[$file:${rest%%:*}]:-}" ]] && return  # one report a line
  seen[$file:${rest%%:*}]=1
  echo "$file:${rest%%:*}: ${text#"${text%%[![:space:]]*}"}: $reason"
  status=1
}

mapfile -t files < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) | LC_ALL=C sort)
[[ ${#files[@]} -gt 0 ]] || { echo "no sources under $tree/src"; exit 2; }

# Lines that are whole comments are left out.
scan() {  # regex reason
  local hit
  while IFS= read -r hit; do
    local text=${hit#*:*:}
    [[ "$text" =~ ^[[:space:]]*(//|\*) ]] && continue
    report "$hit" "$2"
  done < <(grep -nHP -- "$1" "${files[@]}" || true)
}

# A printf-family call with a real conversion on its line; elsewhere (a format kept in a
# constant, a call over several lines) a conversion with a precision ("%.3f") or a bare
# "%f" literal: ordinary texts hold "%Foot" or "% at", never these.
scan 'printf\s*\(.*"[^"]*(?<!%)%[-+ #0]*([0-9]+|\*)?(\.([0-9]+|\*))?[lL]?[fFeEgGaA][^"]*"' \
  'a real conversion in a printf format follows the locale (FormatFixed, FormatGeneral)'
scan '"([^"]*(?<!%)%[-+ #0]*([0-9]+|\*)?\.([0-9]+|\*)[lL]?[fFeEgGaA][^"]*|%[-+ #0]*[lL]?[fFeEgGaA])"' \
  'a real conversion in a format string follows the locale (FormatFixed, FormatGeneral)'
scan '(?<![\w:.>])(std::)?(stod|stof|stold|strtod|strtof|strtold|atof)\s*\(' \
  'reads numbers with the locale (TryStrToFloat, ValReal)'
scan '(?<![\w:.>])(std::)?(sscanf|fscanf|scanf|vsscanf)\s*\(.*"[^"]*%\*?[0-9]*[lL]?[fFeEgGaA]' \
  'reads reals with the locale (TryStrToFloat, ValReal)'
scan '\bto_w?string\s*\(\s*(\(\s*)?(double|float|long double|static_cast\s*<\s*(double|float|long double)\s*>)' \
  'std::to_string of a real writes "%f" with the locale (FormatGeneral, FormatFixed)'
scan '\bstd::locale\s*\(\s*"' 'a named locale'
scan '\bstd::locale::global\s*\((?!\s*std::locale::classic\(\)\s*\))' 'a global locale other than the classic one'
scan '(?<![\w:])(std::)?setlocale\s*\((?!\s*LC_(ALL|NUMERIC)\s*,\s*"C"\s*\))' \
  'setlocale changes how the C library writes numbers'
scan '\bimbue\s*\((?!\s*std::locale::classic\(\)\s*\))' 'a stream with a locale other than the classic one'

# A file that sets a stream's real format writes reals through it: the classic locale.
while IFS= read -r f; do
  is_allowed "$f" "" && continue
  if ! grep -qP 'imbue\s*\(\s*std::locale::classic\(\)\s*\)' "$f"; then
    line=$(grep -nP '\bstd::(fixed|scientific|setprecision|hexfloat|defaultfloat)\b' "$f" | head -n 1)
    report "$f:$line" 'a stream writing reals without imbue(std::locale::classic())'
  fi
done < <(grep -lP '\bstd::(fixed|scientific|setprecision|hexfloat|defaultfloat)\b' "${files[@]}" || true)

if [[ $status -eq 0 ]]; then
  echo "no number goes through the locale in ${#files[@]} files"
fi
exit $status
