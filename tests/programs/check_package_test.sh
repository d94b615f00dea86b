#!/usr/bin/env bash
# tools/check-package.sh must fail on what each of Debian's tools finds: a small package with
# a bogus maintainer address (lintian), a desktop entry with a category that does not exist
# (desktop-file-validate) and AppStream metadata whose summary ends in a dot (appstreamcli,
# a note of its own). Exits 77 (skipped) when one of the tools is missing.
#   check_package_test.sh <tools/check-package.sh>
set -uo pipefail

checker=$1
for tool in lintian desktop-file-validate appstreamcli dpkg-deb; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (Debian: lintian desktop-file-utils appstream)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root/DEBIAN" "$root/usr/share/applications" "$root/usr/share/metainfo"
cat >"$root/DEBIAN/control" <<'CONTROL'
Package: probe
Version: 1.0
Architecture: all
Maintainer: probe <probe@localhost>
Section: games
Priority: optional
Description: a package made to be found wanting
 It exists to show that the package check reports findings.
CONTROL
cat >"$root/usr/share/applications/probe.desktop" <<'DESKTOP'
[Desktop Entry]
Type=Application
Name=Probe
Exec=probe
Categories=NoSuchCategory;
DESKTOP
cat >"$root/usr/share/metainfo/org.example.probe.metainfo.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application">
  <id>org.example.probe</id>
  <metadata_license>FSFAP</metadata_license>
  <name>Probe</name>
  <summary>A probe.</summary>
  <description><p>A package made to be found wanting by the package check.</p></description>
  <launchable type="desktop-id">probe.desktop</launchable>
</component>
XML
dpkg-deb --root-owner-group -b "$root" "$work/probe.deb" >/dev/null || exit 1

out=$("$checker" "$work/probe.deb" 2>&1)
status=$?
failed=0
expect() {
    # A here-string, not a pipe: under pipefail, grep -q ending at its first match could fail
    # the pipeline through the writer's SIGPIPE.
    if ! grep -qF -- "$1" <<<"$out"; then
        echo "FAIL: the check did not report: $1"
        failed=1
    fi
}
[ "$status" -eq 1 ] || { echo "FAIL: the check ended with status $status, not 1"; failed=1; }
expect "bogus-mail-host"
expect "package check: lintian reported the above"
expect "NoSuchCategory"
expect "package check: desktop-file-validate: /usr/share/applications/probe.desktop"
expect "summary-has-dot-suffix"
expect "package check: appstreamcli validate: /usr/share/metainfo/org.example.probe.metainfo.xml"
if [ "$failed" -ne 0 ]; then
    printf 'The check printed:\n%s\n' "$out"
    exit 1
fi
echo "the package check failed on each tool's finding"
