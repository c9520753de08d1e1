#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Safe to run again.
# SDL2, SDL2_ttf, Dear ImGui and the DejaVu font are for the game's window; Xvfb (with xauth) runs the
# screenshot tests without a desktop.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config git nlohmann-json3-dev libssl-dev libcurl4-openssl-dev
  libsqlite3-dev zlib1g-dev libpng-dev libgif-dev libjpeg-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev lld
  libsdl2-dev libsdl2-ttf-dev libimgui-dev fonts-dejavu-core xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The parsing tests run once under a comma-decimal locale, to show that text forms do not follow it.
if command -v localedef >/dev/null && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || echo "setup: could not make the de_DE.UTF-8 locale"
fi
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
run=()
[ "$(id -u)" -eq 0 ] || run=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
