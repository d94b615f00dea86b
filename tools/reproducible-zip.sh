#!/usr/bin/env bash
# Zips a release folder so that the same files give the same bytes on every machine and in
# every clone: each entry's time is SOURCE_DATE_EPOCH (the last commit's time unless set), the
# names are sorted bytewise, the permissions fixed (programs 755, the rest 644), and no extra
# fields (owners, further times) or folder entries are written.
#
#   tools/reproducible-zip.sh PARENT NAME OUT.zip   (zips PARENT/NAME as NAME/...)
set -euo pipefail
[ $# -eq 3 ] || {
    echo "usage: $0 PARENT NAME OUT.zip" >&2
    exit 2
}
here=$(dirname "$(realpath "$0")")
parent=$1 name=$2
out=$(realpath -m "$3")
epoch=$("$here/source-date-epoch.sh")
cd "$parent"
find "$name" -type d -exec chmod 755 {} +
find "$name" -type f -exec chmod 644 {} +
find "$name" -type f -name '*.exe' -exec chmod 755 {} +
find "$name" -exec touch -h -d "@$epoch" {} +
rm -f "$out"
find "$name" -type f -print | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$out"
