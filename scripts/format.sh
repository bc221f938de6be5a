#!/usr/bin/env bash
# Lays out the C++ code of src/, tests/, tools/, bench/ and packaging/ by .clang-format.
#   bash scripts/format.sh           rewrites the files in place
#   bash scripts/format.sh --check   changes nothing; lists the files that differ, exits 1 if any
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
cd "$ROOT"
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/packages.txt)"; exit 1; }
mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'tools/*.cpp' 'tools/*.h' 'bench/*.cpp' 'bench/*.h' 'packaging/*.cpp')
if [[ ${1:-} == --check ]]; then
  differing=0
  for file in "${files[@]}"; do
    if ! clang-format "$file" | cmp -s - "$file"; then
      echo "$file"
      differing=1
    fi
  done
  exit "$differing"
fi
clang-format -i "${files[@]}"
