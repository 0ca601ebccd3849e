# Sourced by the build scripts, not run: the build folders that CMake makes
# from here on compile through ccache (scripts/deps.sh installs it with the
# test, windows, fuzz and bench groups). The cache is ccache's own
# (~/.cache/ccache, or CCACHE_DIR), outside the clone, so that a later run on
# the same machine finds it from any clone: paths under the project's folder
# are hashed relative to it (CCACHE_BASEDIR) and a build folder's own path is
# left out of the hash (CCACHE_NOHASHDIR). Set CMAKE_CXX_COMPILER_LAUNCHER
# and CMAKE_C_COMPILER_LAUNCHER (to empty: none) to choose otherwise.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER-ccache}
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
fi
