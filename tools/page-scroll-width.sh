#!/usr/bin/env bash
# How wide a page lays out in a browser window of a given width, for the season page's browser
# test: headless Chromium opens PAGE.html in a frame WIDTH pixels wide and prints
#
#   scroll SCROLL-WIDTH client CLIENT-WIDTH
#
# A scroll width above the client width means the page scrolls sideways.
#
#   tools/page-scroll-width.sh PAGE.html WIDTH
set -uo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 PAGE.html WIDTH" >&2
    exit 2
fi
page=$(realpath "$1")
width=$2
browser=$(command -v chromium || command -v chromium-browser) || {
    echo "chromium was not found" >&2
    exit 127
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The probe reads the frame's document, which file pages may do only with
# --allow-file-access-from-files; the page itself runs no script.
cat >"$work/probe.html" <<PROBE
<!DOCTYPE html><html><body style="margin:0">
<iframe id="f" src="file://$page" style="width:${width}px;height:800px;border:0"></iframe>
<script>
document.getElementById("f").addEventListener("load", function () {
  var root = this.contentDocument.documentElement;
  document.body.setAttribute("data-width", "scroll " + root.scrollWidth + " client " + root.clientWidth);
});
</script></body></html>
PROBE
timeout 60 "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
    --user-data-dir="$work/profile" --allow-file-access-from-files --virtual-time-budget=5000 \
    --window-size="$((width + 40)),900" --dump-dom "file://$work/probe.html" 2>/dev/null |
    grep -o 'data-width="[^"]*"' | sed 's/data-width="\(.*\)"/\1/'
