#!/usr/bin/env bash
# Checks that Brimtide installs like a desktop game (docs/installing.md):
#
#   1. builds the release preset (build/release),
#   2. `cmake --install` into a throw-away prefix and compares the file set
#      with what the source tree says it must be; validates the desktop entry,
#      the AppStream metadata, the man pages and the icons,
#   3. runs the installed game headless with HOME and the XDG folders in a
#      temporary folder: exit status 0, the profile in the XDG data folder,
#      and the game reading the installed data, not the source tree's,
#   4. `cpack -G DEB`: section, dependencies and file list of the package,
#      the dependencies present on this machine,
#   5. unpacks the package into a throw-away root (dpkg -x) and runs the game
#      from there the same way, and once in a window on a virtual display
#      through the desktop entry's command.
#
#   bash tools/check-install.sh                 all of it
#   bash tools/check-install.sh --tree DIR --no-package
#                                               2 and 3 only, from a tree
#                                               already built (the CTest form)
#
# Exit status 0 when every check passed, 1 at the first that did not.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

tree=""
package=1
while [ $# -gt 0 ]; do
  case "$1" in
    --tree) tree=$2; shift 2 ;;
    --no-package) package=0; shift ;;
    *) echo "usage: bash tools/check-install.sh [--tree DIR] [--no-package]" >&2; exit 2 ;;
  esac
done

app_id=io.github.brimtide.Brimtide
tools=(brimtide-level brimtide-pack brimtide-solve)
work=$(mktemp -d "${TMPDIR:-/tmp}/brimtide-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
pass() { echo "ok    $*"; }
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }
stage() { echo "== $*"; }
finish() {
  if [ "$failures" -ne 0 ]; then echo "brimtide: $failures install check(s) failed"; exit 1; fi
}

# --- 1. the build -------------------------------------------------------------
if [ -z "$tree" ]; then
  stage "building the release preset"
  cmake --preset release >/dev/null
  # Only what is installed: the release preset also holds the benchmarks.
  cmake --build --preset release -j "${JOBS:-$(nproc)}" \
    --target brimtide brimtide-level brimtide-pack brimtide-solve man_pages >/dev/null
  tree=build/release
fi
tree=$(cd "$tree" && pwd)

# --- 2. cmake --install ---------------------------------------------------------
prefix=$work/prefix
stage "cmake --install $tree into a throw-away prefix"
cmake --install "$tree" --prefix "$prefix" >/dev/null

# The files the install must hold, relative to the prefix; $1 = the folder
# of the game's binary (games for Debian).
expected_files() {
  local games=$1
  echo "$games/brimtide"
  for t in "${tools[@]}"; do echo "bin/$t"; echo "share/man/man1/$t.1.gz"; done
  echo "share/man/man6/brimtide.6.gz"
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  echo "share/doc/brimtide/copyright"
  (cd "$src/packaging/icons" && find . -type f | sed "s|^\./|share/icons/hicolor/|")
  (cd "$src/assets" && find . -type f -not -path './Tests/*' | sed "s|^\./|share/brimtide/assets/|")
  (cd "$src/levels" && find . -type f -name '*.json' | sed "s|^\./|share/brimtide/levels/|")
}
expected_files games | sort >"$work/expected"
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
if diff -u "$work/expected" "$work/installed" >"$work/install.diff"; then
  pass "installed file set ($(wc -l <"$work/installed") files)"
else
  fail "installed file set differs from the expected one (- expected, + installed):"
  cat "$work/install.diff"
fi
[ -f "$prefix/share/brimtide/levels/solutions.json" ] && pass "levels/solutions.json installed" \
  || fail "levels/solutions.json not installed"

if desktop-file-validate "$prefix/share/applications/$app_id.desktop"; then pass "desktop entry valid"
else fail "desktop-file-validate refused the desktop entry"; fi
if appstreamcli validate --no-net --explain "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" 2>&1; then
  pass "AppStream metadata valid"
else
  fail "appstreamcli refused the metadata:"; cat "$work/as.log"
fi
for page in "$prefix"/share/man/man*/*.gz; do
  # groff's warnings (bad requests, unknown escapes) fail the page.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  if [ -n "$warnings" ]; then fail "man page $(basename "$page"): $warnings"
  elif ! man -l "$page" 2>/dev/null | grep -q '^NAME'; then fail "man page $(basename "$page") has no NAME section"
  else pass "man page $(basename "$page")"; fi
done
for icon in "$prefix"/share/icons/hicolor/*/apps/$app_id.png; do
  dim=$(basename "$(dirname "$(dirname "$icon")")")
  # The PNG header's width and height (big-endian, bytes 16..23).
  size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  if [ "$(head -c8 "$icon" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] && [ "$size" = "$dim" ]; then
    pass "icon $dim"
  else
    fail "icon $icon is not a $dim PNG (read $size)"
  fi
done

# --- 3. running the installed game ----------------------------------------------
# Runs a game binary headless for 60 frames with HOME=$home and the
# variables given (NAME=VALUE ...), none of the developer's own. Leaves the
# run's output in $work/run.log.
run_game() {
  local game=$1; shift
  env -u BRIMTIDE_ASSETS -u BRIMTIDE_DATA_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u BRIMTIDE_FONT \
    -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" \
    "$game" --headless --frames 60 >"$work/run.log" 2>&1
}

# Where the profile must land: XDG_DATA_HOME, else ~/.local/share, and
# BRIMTIDE_DATA_DIR over both. <label> <variables> <profile below $home>.
check_runs() {
  local game=$1 where=$2
  local cases=(
    "XDG_DATA_HOME set|XDG_DATA_HOME=@/xdg-data XDG_CONFIG_HOME=@/xdg-config|xdg-data/brimtide/profile.db"
    "XDG_DATA_HOME unset|XDG_CONFIG_HOME=@/xdg-config|.local/share/brimtide/profile.db"
    "BRIMTIDE_DATA_DIR set|BRIMTIDE_DATA_DIR=@/own XDG_DATA_HOME=@/xdg-data|own/profile.db"
  )
  local c label vars profile status
  for c in "${cases[@]}"; do
    IFS='|' read -r label vars profile <<<"$c"
    home=$(mktemp -d "$work/home.XXXXXX")
    status=0
    # shellcheck disable=SC2086
    run_game "$game" ${vars//@/$home} || status=$?
    if [ "$status" -ne 0 ]; then
      fail "$where, $label: brimtide --headless --frames 60 exited $status:"; cat "$work/run.log"
    elif [ ! -s "$home/$profile" ]; then
      fail "$where, $label: no profile at ~/$profile; the run left: $(cd "$home" && find . -type f | tr '\n' ' ')"
    elif [ "$(cd "$home" && find . -type f | grep -v "^\./$profile" | grep -v '/brimtide/settings.ini$' || true)" ]; then
      fail "$where, $label: files outside the data folder: $(cd "$home" && find . -type f | tr '\n' ' ')"
    else
      pass "$where, $label: exit 0, profile at ~/$profile"
    fi
  done
}

# The installed game must read the data beside it even though the tree it
# was built from is still here: without the installed level pack it says so.
check_reads_own_data() {
  local root=$1 game=$2 where=$3
  local pack=$root/share/brimtide/assets/LevelConfig/OfficialJson.bytes
  mv "$pack" "$pack.away"
  home=$(mktemp -d "$work/home.XXXXXX")
  run_game "$game" XDG_DATA_HOME="$work/probe" || true
  mv "$pack.away" "$pack"
  if grep -q "level pack LevelConfig/OfficialJson is missing" "$work/run.log"; then
    pass "$where: the game reads the installed data folder"
  else
    fail "$where: the game did not miss the installed level pack (it reads data from elsewhere):"; cat "$work/run.log"
  fi
}

# The tools find the installed levels too.
check_tools() {
  local root=$1 where=$2
  if env -u BRIMTIDE_ASSETS HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$root/bin/brimtide-level" "$root/share/brimtide/levels/1001.json" >"$work/level.log" 2>&1; then
    pass "$where: brimtide-level loads the installed level 1001"
  else
    fail "$where: brimtide-level on the installed level 1001:"; cat "$work/level.log"
  fi
  if env -u BRIMTIDE_ASSETS HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$root/bin/brimtide-solve" verify 1001 >"$work/solve.log" 2>&1; then
    pass "$where: brimtide-solve replays the installed plan of 1001 with three stars"
  else
    fail "$where: brimtide-solve verify 1001 from the installed levels:"; cat "$work/solve.log"
  fi
  # An installed solver keeps out of the installed data unless told where to write.
  local plans=$root/share/brimtide/levels/solutions.json before status=0
  before=$(cksum <"$plans")
  env -u BRIMTIDE_ASSETS HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$root/bin/brimtide-solve" solve 1001 --max-runs 1 --jobs 1 >"$work/solve.log" 2>&1 || status=$?
  if [ "$status" -eq 2 ] && [ "$(cksum <"$plans")" = "$before" ] && grep -q -- "--out" "$work/solve.log"; then
    pass "$where: brimtide-solve solve without --out leaves the installed plans alone"
  else
    fail "$where: brimtide-solve solve without --out exited $status:"; cat "$work/solve.log"
  fi
  local pack=$root/share/brimtide/assets/LevelConfig/OfficialJson.bytes
  if "$root/bin/brimtide-pack" list "$pack" >"$work/pack.log" 2>&1 && [ "$(grep -c . "$work/pack.log")" -ge 20 ]; then
    pass "$where: brimtide-pack lists the installed pack"
  else
    fail "$where: brimtide-pack list on the installed pack:"; cat "$work/pack.log"
  fi
}

stage "running the game installed in the prefix"
check_runs "$prefix/games/brimtide" "prefix"
check_reads_own_data "$prefix" "$prefix/games/brimtide" "prefix"
check_tools "$prefix" "prefix"

if [ "$package" -eq 0 ]; then finish; echo "brimtide: install checks passed"; exit 0; fi

# --- 4. the Debian package -----------------------------------------------------
stage "cpack -G DEB"
rm -f "$tree"/brimtide_*.deb
(cd "$tree" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; finish; }
deb=$(ls "$tree"/brimtide_*.deb)
echo "      $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "brimtide" ] && pass "package name brimtide" || fail "package name is $(field Package)"
[ "$(field Section)" = "games" ] && pass "section games" || fail "section is $(field Section)"
depends=$(field Depends)
echo "      Depends: $depends"
# What the binaries link (found by dpkg-shlibdeps) and the font they open.
names=$(tr ',|' '\n\n' <<<"$depends" | awk 'NF {print $1}')
for want in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 \
            libsqlite3-0 libcurl4 libssl3 libfontconfig1 libstdc++6 libc6 fonts-wqy-microhei; do
  if grep -qxF "$want" <<<"$names"; then pass "depends on $want"
  else fail "Depends lacks $want"; fi
done
# Every dependency is installed here at a version it accepts, so the package
# installs on this Debian machine as it stands.
unmet=0
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  met=0
  IFS='|' read -ra alts <<<"$clause"
  for alt in "${alts[@]}"; do
    name=$(awk '{print $1}' <<<"$alt")
    rel=$(sed -n 's/.*(\([<>=]*\) *\([^)]*\)).*/\1 \2/p' <<<"$alt")
    have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null || true)
    [ -n "$have" ] || continue
    if [ -z "$rel" ]; then met=1; break; fi
    op=$(awk '{print $1}' <<<"$rel"); ver=$(awk '{print $2}' <<<"$rel")
    case "$op" in ">=") op=ge ;; "<=") op=le ;; "=") op=eq ;; ">>") op=gt ;; "<<") op=lt ;; esac
    if dpkg --compare-versions "$have" "$op" "$ver"; then met=1; break; fi
  done
  [ "$met" -eq 1 ] || { fail "dependency not met on this machine:$clause"; unmet=1; }
done
[ "$unmet" -eq 0 ] && pass "every dependency is met on this machine"

(expected_files games | sed 's|^|usr/|'; ) | sort >"$work/deb-expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/deb-files"
if diff -u "$work/deb-expected" "$work/deb-files" >"$work/deb.diff"; then
  pass "package file list ($(wc -l <"$work/deb-files") files below /usr)"
else
  fail "package file list differs (- expected, + in the package):"; cat "$work/deb.diff"
fi

# --- 5. the package unpacked into a throw-away root ------------------------------
# dpkg -x unpacks the package's files as `dpkg -i` would place them, below a
# root of our own, without root rights and without touching this machine's
# package database. The binaries run there against this machine's libraries
# (the ones the dependencies above name), which is what an installed package
# does; a chroot would need a whole Debian system inside it.
stage "dpkg -x into a throw-away root and run from there"
root=$work/root
dpkg -x "$deb" "$root"
check_runs "$root/usr/games/brimtide" "package"
check_reads_own_data "$root/usr" "$root/usr/games/brimtide" "package"
check_tools "$root/usr" "package"

# The desktop entry's command, found through the PATH as a desktop starts
# it, opens a window (on a virtual display) and runs 60 frames.
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app_id.desktop")
home=$(mktemp -d "$work/home.XXXXXX")
status=0
env -u BRIMTIDE_ASSETS -u BRIMTIDE_DATA_DIR -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY \
  HOME="$home" XDG_DATA_HOME="$home/xdg-data" SDL_AUDIODRIVER=dummy PATH="$root/usr/games:$PATH" \
  xvfb-run -a $command --frames 60 >"$work/run.log" 2>&1 || status=$?
if [ "$status" -eq 0 ] && [ -s "$home/xdg-data/brimtide/profile.db" ]; then
  pass "package: the desktop entry's \"$command\" runs in a window, profile in the XDG folder"
else
  fail "package: the desktop entry's \"$command\" in a window exited $status:"; cat "$work/run.log"
fi

finish
echo "brimtide: install and package checks passed"
