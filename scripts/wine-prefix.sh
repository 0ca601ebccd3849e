# Sourced by the scripts that run our Windows programs, not run. Defines
#   wine_prefix_make    makes a private 64-bit Wine prefix for this run and
#                       exports WINEPREFIX: Wine's null display driver
#                       (windows, timers and drawing without any display), no
#                       crash dialog, the C.UTF-8 locale
#   wine_prefix_remove  ends that prefix's Wine server and removes the prefix
#                       (nothing before wine_prefix_make has made one)
# Set `trap wine_prefix_remove EXIT` before calling wine_prefix_make.
plumeta_wine_prefix=

wine_prefix_make() {
  plumeta_wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/plumeta-wine-XXXXXX")
  export WINEPREFIX=$plumeta_wine_prefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # No display: a box that would wait for a person fails at once instead.
  unset DISPLAY WAYLAND_DISPLAY
  # Wine takes its ANSI code page from the locale: Windows-1252 for this one.
  export LC_ALL=C.UTF-8
  echo "== Wine prefix $WINEPREFIX"
  timeout 180 wine wineboot -i >/dev/null 2>&1
  timeout 60 wineserver -w
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # Wine's null display driver: windows, timers and drawing without a display.
  timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
}

wine_prefix_remove() {
  [ -n "$plumeta_wine_prefix" ] || return 0
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$plumeta_wine_prefix"
}
