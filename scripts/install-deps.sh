#!/usr/bin/env bash
# Installs what building, testing and rendering need on a Debian machine.
#   scripts/install-deps.sh [--with-qtractor]
# --with-qtractor also installs the real hosts we check against: qtractor, whose plug-in
# scanner lists our plug-ins, and Ardour, which opens their windows, with xdotool, which makes
# a real mouse edit in each of them.
set -euo pipefail

packages=(build-essential cmake pkg-config libfftw3-dev libsndfile1-dev sox
          libgtest-dev libbenchmark-dev libcairo2-dev libx11-dev fonts-urw-base35 fontconfig)
# The formatting check.
packages+=(clang-format)
# Real windows under a virtual X server, the tools that look at them, and XTest for the tests'
# keyboard.
packages+=(xvfb xauth x11-utils libxtst-dev)
if [[ "${1:-}" == "--with-qtractor" ]]; then
  packages+=(qtractor ardour xdotool)
fi
# The demo's pictures are spectrograms drawn by sox, put side by side by ImageMagick.
packages+=(imagemagick)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

command=(apt-get install -y --no-install-recommends "${missing[@]}")
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  sudo apt-get update && sudo ${command[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: updating the package lists"
apt-get update -qq
echo "install-deps: installing ${#missing[@]} packages (a few minutes on a fresh machine): ${missing[*]}"
"${command[@]}" -qq >/dev/null
