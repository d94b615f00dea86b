#!/usr/bin/env bash
# Checks the Debian package as Debian's tools see it, and fails on any finding:
#   lintian (no error, no warning), desktop-file-validate on its desktop entry and
#   appstreamcli validate on its AppStream metadata (not even a pedantic note).
#
#   tools/check-package.sh build/korvant_1.0.0_amd64.deb
# Needs lintian, desktop-file-utils and appstream (tools/ensure-deps.sh's
# KORVANT_PACKAGE_CHECK_PACKAGES).
set -uo pipefail

deb=${1:?usage: check-package.sh PACKAGE.deb}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

finding() {
    echo "package check: $1"
    failed=1
}

# lintian prints its errors and warnings on standard output; its standard error (such as its
# note about running as root) is shown but is no finding.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>"$work/lintian.err")
lintian_status=$?
[ -s "$work/lintian.err" ] && sed 's/^/lintian: /' "$work/lintian.err"
if [ -n "$lintian_out" ] || [ "$lintian_status" -ne 0 ]; then
    printf '%s\n' "$lintian_out"
    finding "lintian reported the above (status $lintian_status)"
fi

dpkg-deb -x "$deb" "$work/root" || finding "dpkg-deb could not unpack $deb"
mapfile -t desktops < <(find "$work/root/usr/share/applications" -name '*.desktop' 2>/dev/null)
[ ${#desktops[@]} -gt 0 ] || finding "the package holds no desktop entry"
for entry in "${desktops[@]}"; do
    out=$(desktop-file-validate "$entry" 2>&1)
    status=$?
    if [ -n "$out" ] || [ "$status" -ne 0 ]; then
        printf '%s\n' "$out"
        finding "desktop-file-validate: ${entry#"$work/root"}"
    fi
done

mapfile -t metainfo < <(find "$work/root/usr/share/metainfo" -name '*.xml' 2>/dev/null)
[ ${#metainfo[@]} -gt 0 ] || finding "the package holds no AppStream metadata"
for file in "${metainfo[@]}"; do
    out=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1)
    status=$?
    # A here-string, not a pipe: grep -q ends at its first match, and under pipefail the
    # writer's SIGPIPE would fail the pipeline, hiding the finding.
    if [ "$status" -ne 0 ] || grep -q '^[EWIP]: ' <<<"$out"; then
        printf '%s\n' "$out"
        finding "appstreamcli validate: ${file#"$work/root"}"
    fi
done

if [ "$failed" -eq 0 ]; then
    echo "package check: lintian, desktop-file-validate and appstreamcli found nothing in $deb"
fi
exit "$failed"
