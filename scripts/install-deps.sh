#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with: only those missing, and
# without upgrading what is installed. One line per step; the package manager's own output
# goes to a log file, named on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh

packages=(
  g++ cmake ninja-build pkg-config ccache
  libsqlite3-dev libicu-dev zlib1g-dev libminizip-dev libtinyxml2-dev libcurl4-openssl-dev libssl-dev libxxhash-dev
  qt6-base-dev libqscintilla2-qt6-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless fonts-dejavu-core
  # Chinese, Japanese and Korean text, which DejaVu lacks: the windows fall back to it.
  fonts-wqy-microhei
  # The pictures of tool bars, trees and icons: famfamfam-silk, 16-pixel PNG icons under the
  # Creative Commons Attribution 3.0 licence, read at build time with libpng.
  famfamfam-silk libpng-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "Packages: all ${#packages[@]} the suite needs are installed."
  exit 0
fi

mkdir -p build
log="build/install-deps.log"
: >"$log"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

echo "Packages: ${#missing[@]} missing; the package manager's output goes to $log."
step "Updating the package lists" "$log" $sudo apt-get update
step "Installing ${missing[*]}" "$log" $sudo env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends --no-upgrade "${missing[@]}"
