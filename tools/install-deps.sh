#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need.
# Quick when everything is there: only missing packages reach apt-get.
set -eu

packages=(
  build-essential cmake pkg-config ccache clang clang-format libclang-rt-14-dev
  libx11-dev libxtst-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0
  libfreetype-dev libfontconfig-dev libpng-dev libopenal-dev libxml2-dev
  # libjpeg-turbo: the instructor station's live cockpit view sends the windows as JPEG
  libjpeg62-turbo-dev
  # zlib: the navigation data importer reads gzip-compressed X-Plane files
  zlib1g-dev
  xvfb xauth x11-utils xdotool
  fonts-dejavu-core fonts-liberation fonts-dseg espeak-ng librsvg2-bin
  libgtest-dev libgmock-dev libbenchmark-dev
  cyclonedds-dev cyclonedds-tools
  chromium chromium-driver
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
