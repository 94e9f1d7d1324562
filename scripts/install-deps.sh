#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; asks apt only for what is missing.
# (qpdf and poppler-utils only check the PDFs the report tests write; xvfb, openbox, xdotool and
# x11-utils run the program on a private X server for the window tests, imagemagick's import
# takes pictures of its windows there; libreoffice-writer-nogui
# only converts the report's RTF export to count its pages.)
set -euo pipefail

PACKAGES=(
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
  python3-openpyxl python3-odf
  qpdf poppler-utils
  libreoffice-writer-nogui
  libreoffice-calc-nogui  # the spreadsheet tests convert the workbooks they write
  unixodbc-dev
  fonts-dejavu-core
  libhowardhinnant-date-dev tzdata xplanet-images
  locales
  xvfb openbox xdotool x11-utils imagemagick
)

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

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi

# The decimal-comma locale every test program runs under a second time (tests only; the
# check builds it in the build tree when it cannot be generated here).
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
  wanted="$(node -p "require(process.argv[1]).packages['node_modules/rhino3dm'].version" \
    "$CHECK3DM/package-lock.json" 2>/dev/null || true)"
  have="$(node -p "require(process.argv[1]).version" "$CHECK3DM/node_modules/rhino3dm/package.json" 2>/dev/null || true)"
  if [ -z "$wanted" ] || [ "$wanted" != "$have" ]; then
    npm ci --prefix "$CHECK3DM" --no-audit --no-fund --prefer-offline --fetch-retries=1 --fetch-timeout=60000 \
      || warn_check3dm "npm could not install the rhino3dm package (registry unreachable?)"
  fi
fi
