# Shared by ./run, ./test and ./bench: installs what the build needs and
# builds one preset. Sourced, not run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev libsndfile1-dev
  fonts-dejavu-core fonts-liberation2
  # The game's data set: SVG art, sounds, speech and the fonts it ships.
  librsvg2-bin sox espeak-ng fonts-ebgaramond-extra fonts-dancingscript
  # The fatal-error dialog: SDL's message box draws with the X server's fonts.
  xfonts-base
)
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils imagemagick clang libclang-rt-14-dev
  zlib1g-dev libpng-dev
)
BENCH_PACKAGES=(
  libbenchmark-dev libexpat1-dev libpugixml-dev libpixman-1-dev zlib1g-dev libpng-dev libdeflate-dev libspng-dev
  shared-mime-info adwaita-icon-theme
  # The frame loop on a real window system, with a window manager as on a desktop.
  libx11-dev libxext-dev xvfb xauth openbox
)

# Installs the Debian packages that are not installed yet (through sudo when
# not root); does nothing, quickly, when all are there.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

JOBS="${JOBS:-$(nproc 2>/dev/null || echo 4)}"

# build_preset NAME: configure and build one CMake preset. A folder is
# configured again when the presets changed since it was last configured, so
# that an edit of a preset reaches a build folder that exists.
build_preset() {
  local preset="$1"
  local dir
  case "$preset" in
    default) dir=build ;;
    *) dir="build-$preset" ;;
  esac
  local stamp="$dir/.presets-configured"
  local presets
  presets="$(sha256sum CMakePresets.json | cut -d' ' -f1)"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$presets" ]; then
    cmake --preset "$preset" >/dev/null
    echo "$presets" >"$stamp"
  fi
  cmake --build "$dir" -j "$JOBS"
}
