#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
packages=(
  g++ clang cmake ninja-build make pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  console-setup-linux
  libclang-rt-14-dev xvfb xdotool x11-apps x11-utils libx11-dev
  parallel
  # the test of shards over ssh on hosts in network namespaces (`ctest -L hosts`)
  openssh-server openssh-client iproute2
  # the web build (`make web`) and its test in headless Chromium
  emscripten chromium chromium-driver python3-selenium
  # printed sheets (`ineq print`) and their tests
  libcairo2-dev fonts-dejavu-core poppler-utils libxml2-utils
  # the manual page's test (man, lexgrog) and the Debian package (`make deb`: dpkg-shlibdeps, file)
  man-db dpkg-dev file
)
missing=()
for p in "${packages[@]}"; do
  # Only a package in the "install ok installed" state counts: one removed with its config files
  # left behind is reported by dpkg but is not there.
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -q
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "install-deps: these packages are missing and there is no sudo to install them; as root, run:" >&2
  echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
