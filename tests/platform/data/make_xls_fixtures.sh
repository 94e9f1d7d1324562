#!/usr/bin/env bash
# Writes the old-style .xls copies of three .xlsx fixtures with LibreOffice (package
# libreoffice-calc-nogui): the reader's, the tape catalogue's and the spreadsheet export's
# template (made by tests/online/data/make_templates.py). Run by a developer when those fixtures change:
#
#     tests/platform/data/make_xls_fixtures.sh
#
# The .xls files are committed; the tests need neither LibreOffice nor this script.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
convert() {  # source.xlsx target-folder
  HOME="$WORK" libreoffice --headless --convert-to xls --outdir "$WORK/out" "$1" >/dev/null
  cp "$WORK/out/$(basename "${1%.xlsx}").xls" "$2/"
}
convert "$HERE/reader_basic.xlsx" "$HERE"
convert "$HERE/../../sail/fibres/data/catalogue_kwo.xlsx" "$HERE/../../sail/fibres/data"
mkdir -p "$WORK/templates"
/usr/bin/python3 "$HERE/../../online/data/make_templates.py" "$WORK/templates" >/dev/null
convert "$WORK/templates/template.xlsx" "$HERE/../../online/data"
