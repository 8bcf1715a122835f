#!/usr/bin/env bash
# Installs, once, the Debian packages QVR2000 needs:
#   setup.sh run    what building and running the program, qvrtool and the Python module need
#   setup.sh test   that and what the tests, the sanitizer and fuzz builds and the
#                   documentation's checks need (the default)
# As root it runs apt-get itself; as another user it runs it through sudo, and
# where there is no sudo it says what to run as root, and stops.
set -euo pipefail
run_packages=(build-essential cmake pkg-config qt6-base-dev qt6-svg-dev libqpdf-dev liblapack-dev libblas-dev
  libtbb-dev libboost-dev fonts-liberation2 fonts-dejavu-core fonts-wine python3-dev pybind11-dev python3-numpy)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev poppler-utils xvfb xauth clang libclang-rt-14-dev
  locales clang-format clang-tidy python3-pytest python3-pandas python3-distributed python3-matplotlib python3-nbconvert
  python3-ipykernel hyperfine strace  # strace: the save's fsync test
  desktop-file-utils shared-mime-info)  # the installed files' checks
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh [run|test] [EXTRA_PACKAGE ...]" >&2; exit 2 ;;
esac
packages+=("${@:2}")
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
