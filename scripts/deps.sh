#!/usr/bin/env bash
# Debian 12 packages the project needs, in three sets:
#   run  - build and run the program
#   test - the run set plus the libjpeg and giflib headers for the picture
#          generators, and what the test suite needs (GoogleTest, an X server
#          and the window managers for end-to-end tests, a Wayland compositor
#          with XWayland and Qt's Wayland platform, screenshots, valgrind, the
#          desktop-entry and AppStream validators, lintian, the fonts the
#          lesson falls back to, the AT-SPI accessibility bus and its Python
#          bindings, the Orca screen reader with speech-dispatcher and the
#          locale sources for the Russian it speaks, Samba and smbnetfs for
#          a real SMB share on the loopback)
#   bench - the test set plus Google Benchmark, the X DAMAGE headers and the profilers
#   fuzz  - the test set plus clang and libFuzzer, for tests/fuzz/run.sh
# The test set also holds what the Windows program is built and tried with:
# mingw-w64, apt's source tools for the sources of Qt and the libraries, NSIS,
# Wine, and poppler's pdftoppm.
# Every set but run also generates the ru_RU.UTF-8 locale (from Debian's
# locales package): the dev suite runs under it, as the program's users do.
# Usage: bash scripts/deps.sh run|test|bench|fuzz   (or source it and call fd_deps SET)
# Installs only what is missing; as a non-root user it prints the command to run.

FD_RUN_PKGS=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools libxcb1-dev
  fonts-liberation2
  # Teachers' lesson files are TOML, read with toml++ (its headers only).
  libtomlplusplus-dev
  # fontconfig's configuration is read on a thread of its own at start-up.
  libfontconfig-dev
  # The teacher's window of the pupils' results: its chart (Qt Charts' CMake
  # files need Qt OpenGL's, which Debian's qt6-charts-dev does not bring),
  # printing and PDF, and the .xlsx export. The Windows build takes the
  # sources of Qt Charts, libxlsxwriter and zlib at these packages' versions.
  qt6-charts-dev libqt6opengl6-dev libxlsxwriter-dev zlib1g-dev
  # Qt's own dialogs in Russian (the folder, save and print dialogs).
  qt6-translations-l10n
)
FD_TEST_PKGS=(
  "${FD_RUN_PKGS[@]}"
  # The generators (FD_BUILD_TOOLS, on in the dev preset) write the pictures;
  # the program only reads them, through Qt's plugins in libqt6gui6.
  libjpeg62-turbo-dev libgif-dev
  libgtest-dev libgmock-dev qt6-base-private-dev
  xvfb xdotool x11-utils imagemagick openbox
  # setxkbmap: the editor's test types Russian on a Russian keyboard layout.
  x11-xkb-utils
  icewm fluxbox xfwm4 metacity
  weston xwayland qt6-wayland
  valgrind
  desktop-file-utils appstream
  # gio: the pupils' shortcut and a lesson file's Open with menu, tried as GLib reads them.
  libglib2.0-bin
  lintian
  fonts-dejavu-core
  at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
  # The end-to-end cases are pytest tests, run one by one by ctest.
  python3-pytest
  # The results exports read back by a real .xlsx reader.
  python3-openpyxl
  # Pupils' rounds delivered to a real SMB share: Samba on the loopback,
  # mounted through FUSE (tests/share).
  samba smbclient smbnetfs
  orca speech-dispatcher locales
  # The desktops the window is tried under, on X11 and (GNOME's and KDE's)
  # Wayland: mutter; marco with MATE's settings schemas and muffin with
  # Cinnamon's settings daemon, which holds its schemas (without them each
  # aborts at start); kwin with its frame's theme. dbus-run-session, which
  # they run under, comes with dbus-daemon.
  mutter marco mate-settings-daemon-common muffin cinnamon-settings-daemon
  kwin-x11 kwin-style-breeze kwin-wayland
  # The Windows program: scripts/windows-qt builds Qt for it from Debian's
  # qt6-base source (dpkg-dev unpacks it, ninja builds it); CPack makes its
  # installer with NSIS; its tests run it under Wine.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev ninja-build perl
  nsis wine wine64
  # pdftoppm: a PDF the Windows program printed, looked at as a picture.
  poppler-utils
)
FD_BENCH_PKGS=(
  "${FD_TEST_PKGS[@]}"
  libbenchmark-dev libxcb-damage0-dev
  # Where the start-up's milliseconds and megabytes go (docs/benchmarks.md).
  linux-perf heaptrack
)
# The lesson reader's libFuzzer run by hand (tests/fuzz/run.sh); not in CI.
FD_FUZZ_PKGS=(
  "${FD_TEST_PKGS[@]}"
  clang-14 libclang-rt-14-dev ninja-build
)

# Prints the packages among "$@" that are not installed.
fd_missing_pkgs() {
  local p
  for p in "$@"; do
    # dpkg-query fails outright for packages it has never heard of.
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]]; then
      echo "$p"
    fi
  done
}

# The dev suite runs under the locale the program's users have.
FD_TEST_LOCALE=ru_RU.UTF-8

# True when the C library can switch to locale "$1" (locale -a spells it ru_RU.utf8).
fd_have_locale() {
  local want=${1,,}
  want=${want//-/}
  locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$want"
}

# Generates $FD_TEST_LOCALE from the locales package where it is missing.
fd_test_locale() {
  fd_have_locale "$FD_TEST_LOCALE" && return 0
  if [[ "$(id -u)" != 0 ]]; then
    echo "The tests need the $FD_TEST_LOCALE locale. Generate it with:" >&2
    echo "  sudo sed -i 's/^# *\($FD_TEST_LOCALE \)/\1/' /etc/locale.gen && sudo locale-gen" >&2
    return 1
  fi
  echo "Generating the $FD_TEST_LOCALE locale"
  if grep -q "^# *$FD_TEST_LOCALE " /etc/locale.gen 2>/dev/null; then
    sed -i "s/^# *\($FD_TEST_LOCALE \)/\1/" /etc/locale.gen
  elif ! grep -q "^$FD_TEST_LOCALE " /etc/locale.gen 2>/dev/null; then
    echo "$FD_TEST_LOCALE UTF-8" >>/etc/locale.gen
  fi
  locale-gen >/dev/null
  if ! fd_have_locale "$FD_TEST_LOCALE"; then
    echo "deps.sh: the $FD_TEST_LOCALE locale is still missing after locale-gen" >&2
    return 1
  fi
}

fd_deps() {
  local set=${1:-}
  local -a want missing
  case "$set" in
    run) want=("${FD_RUN_PKGS[@]}") ;;
    test) want=("${FD_TEST_PKGS[@]}") ;;
    bench) want=("${FD_BENCH_PKGS[@]}") ;;
    fuzz) want=("${FD_FUZZ_PKGS[@]}") ;;
    *) echo "usage: deps.sh run|test|bench|fuzz" >&2; return 2 ;;
  esac
  if ! command -v dpkg-query >/dev/null; then
    echo "deps.sh: dpkg-query not found; this script expects Debian 12" >&2
    return 1
  fi
  mapfile -t missing < <(fd_missing_pkgs "${want[@]}")
  if ((${#missing[@]} == 0)); then
    [[ $set == run ]] || fd_test_locale
    return
  fi
  if [[ "$(id -u)" != 0 ]]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
  echo "Installing missing Debian packages: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
  # Confirm, so a package apt could not provide is reported here, not as a build error later.
  mapfile -t missing < <(fd_missing_pkgs "${want[@]}")
  if ((${#missing[@]} != 0)); then
    echo "deps.sh: still missing after install: ${missing[*]}" >&2
    return 1
  fi
  [[ $set == run ]] || fd_test_locale
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  fd_deps "$@"
fi
