#!/usr/bin/env bash
# bash check_step_comments.sh <tree>
# A comment says what its code does in the project's own words. Fails, printing each
# offending line of <tree>/src, on
# - a comment line that holds only numbers, dots, commas, "to" and "and" ("// 3.1",
#   "// 3.6 to 3.8", "/* 2, 3 */"), or a lone lettered step ("// b."): a step number of a
#   list the reader does not have;
# - a comment line that starts with such a step number as a label ("// 8. 0.",
#   "// 9, 10. 0; nothing."): the number says nothing, and the words after it seldom more;
# - a comment naming numbered steps ("step 7", "Steps 3 to 6", "steps 6-7"), which point
#   at a text outside the code. A step as a size ("a step 0.5 mm") is left alone.
set -u
tree=${1:?usage: check_step_comments.sh <tree>}
cd "$tree" || exit 2

mapfile -t files < <(find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) | LC_ALL=C sort)
[[ ${#files[@]} -gt 0 ]] || { echo "no sources under $tree/src"; exit 2; }

num='[0-9]+(\.[0-9]+)*\.?'
list="$num(\s*(,|to|and|-)\s*$num)*"
status=0
report() {  # file:line:text reason
  local rest=${1#*:}
  local text=${rest#*:}
  echo "${1%%:*}:${rest%%:*}: ${text#"${text%%[![:space:]]*}"}: $2"
  status=1
}

while IFS= read -r hit; do
  report "$hit" 'a bare step number says nothing: say what the step does, or drop it'
done < <(grep -nHP "^\s*(//+|/\*+|\*)\s*($list|[a-z]\.)\s*(\*/)?\s*$" "${files[@]}" || true)

# A label ends with its dot and text follows: "0.5 mm" and "2 points" are no labels.
label='[0-9]+(\.[0-9]+)*(\s*(,|to|and|-)\s*[0-9]+(\.[0-9]+)*)*\.'
while IFS= read -r hit; do
  report "$hit" 'a comment that starts with a step number: say in words what the code does'
done < <(grep -nHP "^\s*(//+|/\*+|\*)\s*$label\s+\S" "${files[@]}" | grep -vP "^[^:]+:[0-9]+:\s*(//+|/\*+|\*)\s*($list|[a-z]\.)\s*(\*/)?\s*$" || true)

# The comment part of a line: after "//", or a line inside or opening a block comment.
while IFS= read -r hit; do
  text=${hit#*:*:}
  if [[ "$text" =~ ^[[:space:]]*(/\*|\*) ]]; then comment=$text
  elif [[ "$text" == *//* ]]; then comment=${text#*//}
  else continue
  fi
  grep -qiP "\bsteps?\s+$list(?![0-9.])(?!\s*(mm|cm|m|px|deg|°|%)(?![a-z]))" <<<"$comment" || continue
  report "$hit" 'numbered steps of another text: say what the code does'
done < <(grep -nHiP "\bsteps?\s+[0-9]" "${files[@]}" || true)

if [[ $status -eq 0 ]]; then
  echo "no comment is a bare step number in ${#files[@]} files"
fi
exit $status
