#!/bin/bash
# Runs one Windows program under Wine, as the cross build's emulator (ctest and the build's
# generators): in a Wine prefix, a home and an X server of its own, without a window manager.
# Usage: wine_emulator.sh PROGRAM.exe [ARGUMENT...]
exec bash "$(dirname "${BASH_SOURCE[0]}")/on_wine.sh" --bare wine "$@"
