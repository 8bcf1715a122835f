#!/usr/bin/env bash
# Installs, once, every Debian package that building, running and testing QVR2000 needs.
# As root it runs apt-get itself; as another user it runs it through sudo, and
# where there is no sudo it says what to run as root, and stops.
set -euo pipefail
packages=(build-essential cmake pkg-config qt6-base-dev qt6-svg-dev libqpdf-dev libgtest-dev libgmock-dev
  libbenchmark-dev liblapack-dev libblas-dev fonts-liberation2 fonts-dejavu-core fonts-wine
  poppler-utils xvfb xauth clang libclang-rt-14-dev locales clang-format libtbb-dev
  python3-dev pybind11-dev python3-numpy python3-pytest python3-pandas python3-distributed hyperfine
  strace desktop-file-utils shared-mime-info)  # the save's fsync test, the installed files' checks
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
install="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
echo "setup.sh: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  bash -c "$install"
elif command -v sudo > /dev/null; then
  sudo bash -c "$install"
else
  cat >&2 <<MESSAGE
setup.sh: these Debian packages are missing, and installing them needs root,
but this user is not root and there is no sudo. Run as root (su - asks for
root's password), then run this script again:

  su - -c '$install'

MESSAGE
  exit 1
fi
