#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine with the project's own prefix.
export WINEPREFIX="${ZELVAR_WINEPREFIX:-$HOME/.cache/zelvar/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$WINEPREFIX"
exec wine "$@"
