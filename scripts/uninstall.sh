#!/usr/bin/env bash
# Removes what `cmake --install --prefix PREFIX` installed, however many times: the files recorded
# in PREFIX/share/zenthra/installed-files.txt and the folders the installs made (the prefix itself
# too, when the first install made it), once they are empty. Files and folders that were there
# before the first install stay.
#   scripts/uninstall.sh PREFIX        for example scripts/uninstall.sh ~/.local
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PREFIX (the folder given to cmake --install --prefix)" >&2; exit 2; }
prefix=$(cd "$1" 2>/dev/null && pwd) || { echo "uninstall: there is no folder $1" >&2; exit 1; }
record="$prefix/share/zenthra/installed-files.txt"
[ -f "$record" ] || { echo "uninstall: $record is missing: nothing was installed into $prefix with cmake --install" >&2; exit 1; }

files=0
folders=()
while IFS= read -r line; do
  kind=${line%% *} path=${line#* }
  case $kind in
    file|folder) ;;
    *) continue ;;
  esac
  # Only what lies inside the prefix, whatever the record says; and, for folders the install made
  # (removed only when empty), the prefix itself and the folders above it that it made.
  inside=false
  [[ $path == "$prefix"/* && $path != *"/../"* ]] && inside=true
  [[ $kind == folder && ( $path == "$prefix" || $prefix == "$path"/* ) && $path != *"/../"* ]] && inside=true
  $inside || { echo "uninstall: skipping $path, outside $prefix" >&2; continue; }
  if [ "$kind" = file ]; then
    if [ -f "$path" ] || [ -L "$path" ]; then
      rm -f -- "$path"
      files=$((files + 1))
    fi
  else
    folders+=("$path")
  fi
done < "$record"
# The deepest folders first, each only when empty.
removed=0
while IFS= read -r folder; do
  [ -n "$folder" ] || continue
  if rmdir -- "$folder" 2>/dev/null; then
    removed=$((removed + 1))
  fi
done < <(printf '%s\n' "${folders[@]}" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)
echo "uninstall: removed $files files and $removed folders from $prefix"
