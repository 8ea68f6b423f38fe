# One way to configure and build a build folder, shared by the scripts.
# Source it, then:
#   build_folder_configure DIR KIND [cmake arguments...]
#       KIND is native, win32, win64 or linux32; configures DIR once (Ninja, Release
#       unless the arguments say otherwise) with the toolchain the kind needs.
#   build_folder_build DIR [targets...]     builds DIR (all targets by default)
# SSAVER_JOBS sets the compile jobs (default: the number of processors).
_build_folder_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

build_folder_configure() {
  local dir=$1 kind=$2
  shift 2
  local toolchain=()
  case $kind in
    native) ;;
    win32) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$_build_folder_root/cmake/mingw-i686.cmake") ;;
    win64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$_build_folder_root/cmake/mingw-x86_64.cmake") ;;
    linux32) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$_build_folder_root/cmake/linux-i686.cmake") ;;
    *) echo "build_folder_configure: unknown kind $kind" >&2; return 2 ;;
  esac
  cmake -S "$_build_folder_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" "$@" >/dev/null
}

build_folder_build() {
  local dir=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$dir" -j "${SSAVER_JOBS:-$(nproc)}" "${targets[@]}"
}
