#!/usr/bin/env bash
# Builds the Debian package quillmark_<version>_amd64.deb in the checkout's top folder from
# build/ (tools/build.sh), with CPack: the files `cmake --install` puts under /usr, the
# programs stripped, and the dependencies dpkg-shlibdeps finds for them; then lintian checks it
# and an error fails the script (its warnings and notes are shown). Install it with
#   apt-get install ./quillmark_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --deb
# The same compiler flags as tools/run.sh and tools/test.sh, so build/ is not rebuilt.
bash tools/build.sh --werror
rm -rf build/package
(cd build && cpack -G DEB -B package)
deb=$(find build/package -maxdepth 1 -name 'quillmark_*_amd64.deb' -print -quit)
if [ -z "$deb" ]; then
  echo "make-deb: cpack wrote no quillmark_*_amd64.deb" >&2
  exit 1
fi
mv -f "$deb" .
deb=$(basename "$deb")
# lintian prints "running with root privileges is not recommended!" when run as root, as the
# package build here is; that line is no finding.
lintian --fail-on error "$deb" >&2
echo "$deb"
