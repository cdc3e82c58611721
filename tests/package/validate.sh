#!/usr/bin/env bash
# validate.sh TOOL ARGS...: runs a validator; exits 77 (ctest: skipped) if it is not installed.
set -euo pipefail
if ! command -v "$1" >/dev/null; then
  echo "skipped: $1 is not installed"
  exit 77
fi
exec "$@"
