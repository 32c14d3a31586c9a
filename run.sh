#!/usr/bin/env bash
# Installs what is missing, builds in build/ and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh build
exec build/src/ui/velmora "$@"
