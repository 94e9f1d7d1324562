#!/usr/bin/env bash
# Installs the Debian packages of the viewer; asks apt only for what is missing.
#
#   scripts/install-deps.sh           what the viewer needs to build and run (make run, make build)
#   scripts/install-deps.sh --tests   that, and what the tests add (make test, make test-sanitize,
#                                     make bench): the readers and converters that check the files
#                                     the tests write, a private X server, the decimal-comma
#                                     locale, Node.js and the npm package of the 3DM read-back tests
set -euo pipefail

# Building the viewer (CMake asks for GoogleTest and Google Benchmark: the build makes the test
# programs and compiles the benchmarks' sources, so one that stops compiling fails the build) and
# what the program uses while it runs: xdg-utils opens pages and files on the desktop, tzdata
# and xplanet-images serve the sun position window.
RUN_PACKAGES=(
  cmake ninja-build g++ make ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev
  libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglu1-mesa-dev
  libpolyclipping-dev libpugixml-dev nlohmann-json3-dev libeigen3-dev libcgal-dev libgmp-dev
  libcurl4-openssl-dev libssl-dev
  libsecret-1-dev
  xdg-utils
  libzip-dev
  libfreexl-dev libspnav-dev
  unixodbc-dev
  fonts-dejavu-core
  libhowardhinnant-date-dev tzdata xplanet-images
)

# What the tests add: python3-openpyxl and python3-odf read the
# workbooks the tests write; qpdf and poppler-utils check their PDFs; libreoffice-writer-nogui
# converts the report's RTF export to count its pages; xvfb, openbox, xdotool and x11-utils run
# the program on a private X server for the window tests, imagemagick's import takes pictures
# of its windows there; locales makes the decimal-comma locale.
TEST_PACKAGES=(
  python3-openpyxl python3-odf
  qpdf poppler-utils
  libreoffice-writer-nogui
  libreoffice-calc-nogui  # the spreadsheet tests convert the workbooks they write
  xvfb openbox xdotool x11-utils imagemagick
  locales
)

WITH_TESTS=0
for arg in "$@"; do
  case "$arg" in
    --tests) WITH_TESTS=1 ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
  esac
done

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive

apt_install() {
  $SUDO apt-get install -y -q --no-install-recommends "$@" || {
    $SUDO apt-get update -q && $SUDO apt-get install -y -q --no-install-recommends "$@"
  }
}

wanted=("${RUN_PACKAGES[@]}")
if [ "$WITH_TESTS" -eq 1 ]; then
  wanted+=("${TEST_PACKAGES[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi

if [ "$WITH_TESTS" -eq 0 ]; then
  exit 0
fi

# The decimal-comma locale every test program runs under a second time (the check builds it
# in the build tree when it cannot be generated here).
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  else
    echo "de_DE.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen || echo "warning: could not generate de_DE.UTF-8; the locale check builds its own" >&2
fi

# The 3DM read-back tests read files with Node.js and the npm package pinned in
# tools/check3dm; without them those tests are skipped, so nothing here stops the script.
CHECK3DM="$ROOT/tools/check3dm"
warn_check3dm() {
  echo "warning: $1; the 3DM read-back tests will be skipped" >&2
}
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "Installing: nodejs npm"
  apt_install nodejs npm || warn_check3dm "could not install nodejs and npm"
fi
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  wanted_rhino="$(node -p "require(process.argv[1]).packages['node_modules/rhino3dm'].version" \
    "$CHECK3DM/package-lock.json" 2>/dev/null || true)"
  have_rhino="$(node -p "require(process.argv[1]).version" "$CHECK3DM/node_modules/rhino3dm/package.json" 2>/dev/null || true)"
  if [ -z "$wanted_rhino" ] || [ "$wanted_rhino" != "$have_rhino" ]; then
    npm ci --prefix "$CHECK3DM" --no-audit --no-fund --prefer-offline --fetch-retries=1 --fetch-timeout=60000 \
      || warn_check3dm "npm could not install the rhino3dm package (registry unreachable?)"
  fi
fi
