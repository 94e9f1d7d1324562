#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; asks apt only for what is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  qt6-base-dev libqt6opengl6-dev
  libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libglu1-mesa-dev
  libpolyclipping-dev libpugixml-dev nlohmann-json3-dev libeigen3-dev libcgal-dev libgmp-dev
  libcurl4-openssl-dev libssl-dev
  libsecret-1-dev
  unixodbc-dev
  fonts-dejavu-core
  libhowardhinnant-date-dev tzdata xplanet-images
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
