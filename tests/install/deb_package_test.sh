#!/bin/bash
# Builds the .deb with cpack into a scratch folder, unpacks it with dpkg -x into a
# scratch root, checks the files and the package's dependencies, and runs the
# installed qvrtool and Python module from that root on an installed example.
#   deb_package_test.sh CPackConfig.cmake WITH_APP(0|1) [WITH_PYTHON(0|1)]
# Exit status 0 passed, 1 failed, 77 skipped (no dpkg-deb).
set -u
config=$1
with_app=$2
with_python=${3:-0}

if ! command -v dpkg-deb > /dev/null; then
  echo "SKIPPED: dpkg-deb is missing, so no .deb can be built or unpacked here (apt-get install dpkg)."
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qvr2000-deb-test-XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

if ! cpack --config "$config" -B "$scratch/out" > "$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "FAILED: cpack did not build the package"
  exit 1
fi
debs=("$scratch"/out/qvr2000_*.deb)
[ -f "${debs[0]}" ] || { echo "FAILED: no qvr2000_*.deb in $scratch/out"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"
root=$scratch/root
dpkg-deb -x "$deb" "$root" || { echo "FAILED: dpkg-deb -x"; exit 1; }

expected=(
  usr/bin/qvrtool
  usr/share/applications/qvr2000.desktop
  usr/share/mime/packages/qvr2000.xml
  usr/share/icons/hicolor/scalable/apps/qvr2000.svg
)
for size in 16 22 24 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/qvr2000.png"); done
for name in Ex1 Ex2 Ex3 Ex4 Test1 Test2 Test3 Test4; do expected+=("usr/share/doc/qvr2000/examples/$name.qvr"); done
[ "$with_app" = 1 ] && expected+=(usr/bin/qvr2000 usr/bin/qvrtool-qt)
for path in "${expected[@]}"; do [ -f "$root/$path" ] || fail "the package lacks /$path"; done
site=$root/usr/lib/python3/dist-packages
if [ "$with_python" = 1 ]; then
  modules=("$site"/qvr2000.cpython-*.so)
  [ -f "${modules[0]}" ] || fail "the package lacks the Python module in /usr/lib/python3/dist-packages"
fi
for program in usr/bin/qvrtool usr/bin/qvrtool-qt usr/bin/qvr2000; do
  if [ -e "$root/$program" ] && [ ! -x "$root/$program" ]; then fail "/$program is not executable"; fi
done

# Every PNG icon is a PNG of its size (width and height in the IHDR chunk).
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/qvr2000.png
  [ -f "$png" ] || continue
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6printsupport6 libqt6svg6 qt6-qpa-plugins fonts-liberation2 fonts-wine liblapack3 libtbb12 libqpdf29; do
  case ", $depends," in *", $package "* | *", $package,"*) ;; *) fail "Depends lacks $package: $depends" ;; esac
done

if [ "$with_python" = 1 ]; then
  for package in python3 python3-numpy; do
    case ", $depends," in *", $package "* | *", $package,"*) ;; *) fail "Depends lacks $package: $depends" ;; esac
  done
fi

desktop=$root/usr/share/applications/qvr2000.desktop
grep -qx 'Exec=qvr2000 %f' "$desktop" || fail "the desktop entry does not start qvr2000"
grep -qx 'Icon=qvr2000' "$desktop" || fail "the desktop entry names another icon"
grep -q '^MimeType=application/x-qvr2000;' "$desktop" || fail "the desktop entry does not take *.qvr"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
fi
if command -v update-mime-database > /dev/null; then
  mkdir -p "$scratch/mime/packages"
  cp "$root/usr/share/mime/packages/qvr2000.xml" "$scratch/mime/packages/"
  update-mime-database "$scratch/mime" > /dev/null 2>&1 || fail "update-mime-database refuses the MIME type"
  grep -q 'application/x-qvr2000:\*\.qvr' "$scratch/mime/globs2" 2>/dev/null || fail "*.qvr is not application/x-qvr2000"
fi

# The installed tool, run from the scratch root on the installed examples.
examples=$root/usr/share/doc/qvr2000/examples
mkdir -p "$scratch/work"
cd "$scratch/work" || exit 1
echo "\$ $root/usr/bin/qvrtool check $examples/Test3.qvr"
checked=$("$root/usr/bin/qvrtool" check "$examples/Test3.qvr" 2>&1)
echo "$checked"
[ "$checked" = "Length 6.901  NN 400  NL 3  NT 1  NP 5" ] || fail "qvrtool check on the installed Test3.qvr"
echo "\$ $root/usr/bin/qvrtool compute $examples/Ex1.qvr"
"$root/usr/bin/qvrtool" compute "$examples/Ex1.qvr" || fail "qvrtool compute on the installed Ex1.qvr"
[ -f Ex1.2 ] || fail "qvrtool compute wrote no output datafile Ex1.2 in the working folder"
# qvrtool itself loads no Qt; it hands print to the installed qvrtool-qt beside it.
if readelf -d "$root/usr/bin/qvrtool" | grep -q 'NEEDED.*libQt'; then fail "the installed qvrtool links Qt"; fi
if [ "$with_app" = 1 ]; then
  echo "\$ $root/usr/bin/qvrtool print $examples/Test3.qvr test3.pdf"
  "$root/usr/bin/qvrtool" print "$examples/Test3.qvr" test3.pdf || fail "qvrtool print on the installed Test3.qvr"
  [ "$(head -c 4 test3.pdf 2>/dev/null)" = "%PDF" ] || fail "qvrtool print wrote no PDF file through qvrtool-qt"
fi

# The installed program, started as the desktop entry starts it (Exec=qvr2000
# %f), answers --version without a display.
if [ "$with_app" = 1 ]; then
  echo "\$ env -u DISPLAY QT_QPA_PLATFORM=xcb $root/usr/bin/qvr2000 --version"
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/qvr2000" --version 2>&1)
  echo "$version"
  [ "$version" = "qvr2000 $(dpkg-deb -f "$deb" Version)" ] || fail "the installed qvr2000 --version"
fi

# The installed module, imported by Debian's python3 from the scratch root.
if [ "$with_python" = 1 ]; then
  script="import qvr2000; r = qvr2000.Problem.open('$examples/Test1.qvr').compute(); print(round(r.steps[1].w[0], 6))"
  # A sanitizer build's module needs the sanitizer runtimes loaded ahead of the
  # interpreter (QVR_PYTHON_PRELOAD, set by the build); the interpreter's own
  # memory at exit is not the module's, so leaks are not looked for there.
  interpreter=(env PYTHONPATH="$site")
  if [ -n "${QVR_PYTHON_PRELOAD:-}" ]; then
    interpreter+=(LD_PRELOAD="$QVR_PYTHON_PRELOAD" ASAN_OPTIONS=detect_leaks=0)
  fi
  echo "\$ ${interpreter[*]} /usr/bin/python3 -c \"$script\""
  moved=$("${interpreter[@]}" /usr/bin/python3 -c "$script" 2>&1)
  echo "$moved"
  [ "$moved" = 0.2 ] || fail "the installed Python module does not compute Test1.qvr"
fi

if [ "$failures" -gt 0 ]; then
  echo "files of the package:"
  dpkg-deb -c "$deb"
  exit 1
fi
echo "passed: $(dpkg-deb -c "$deb" | grep -vc '/$') files"
