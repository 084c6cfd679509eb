#!/usr/bin/env bash
# Runs the image's own configure command (read out of its Containerfile) on this tree, with Google
# Test and Google Benchmark made unfindable: the image installs neither, so a build without the
# tests must ask for neither.
# Usage: image_configure_test.sh CONTAINERFILE SOURCE_DIR WORK_DIR
set -euo pipefail
containerfile=$1 src=$2 work=$3
configure=$(grep -o 'cmake -S /src -B /build[^&\\]*' "$containerfile") || {
  echo "no 'cmake -S /src -B /build' in $containerfile" >&2
  exit 1
}
read -r -a words <<< "$configure"
args=()
for w in "${words[@]:1}"; do
  case $w in
    /src) args+=("$src") ;;
    /build) args+=("$work") ;;
    *) args+=("$w") ;;
  esac
done
echo "configure: ${args[*]}"
rm -rf "$work"
cmake "${args[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
