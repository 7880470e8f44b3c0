#!/usr/bin/env bash
# Installs the game and the server into a staging folder, as the packages lay them out,
# and starts both from there: the game headless through its automation interface
# (its texts come from the installed language files) and in a window under Xvfb (fonts and
# pictures from the installed assets), the server until it listens.
#   installed_game.sh BUILD_DIR
set -euo pipefail
build=$1
# As a package would: prefix /usr under a staging folder (the settings file goes to /etc).
stage=$(mktemp -d)
prefix=$stage/usr
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$stage"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$stage cmake --install "$build" --prefix /usr --component game >/dev/null
DESTDIR=$stage cmake --install "$build" --prefix /usr --component server >/dev/null
cd "$stage"

for f in bin/backgammon bin/backgammon-server; do
  [[ -x "$prefix/$f" ]] || fail "$f is not installed"
done
share="$prefix/share/backgammon"
for d in fonts fallback pictures lang; do
  [[ -n "$(ls -A "$share/$d" 2>/dev/null)" ]] || fail "share/backgammon/$d is empty"
done
[[ -f "$share/lang/en.json" ]] || fail "no English language file"
[[ -f "$prefix/lib/systemd/system/backgammon-server.service" ]] || fail "no systemd unit"
[[ -f "$stage/etc/default/backgammon-server" ]] || fail "no default server settings"

# Run from the staging folder with nothing pointing back at the build.
unset BG_ASSETS_DIR
export XDG_CONFIG_HOME="$prefix/config" XDG_STATE_HOME="$prefix/state" BACKGAMMON_SERVER=http://127.0.0.1:9

# Until the opening roll has given either side the first turn: a tie throws again, so the
# wait leaves room for many.
answers=$(printf '%s\n' "until shown ConsentNoAdsButton 5" "press ConsentNoAdsButton" \
  "until menu 5" "press OptionButton0" "press PlayButton" "until myturn,waiting 120" state quit |
  "$prefix/bin/backgammon" --headless --automation 2>"$prefix/headless.log")
grep -q '"names":\["Player 1","Computer"\]' <<<"$answers" ||
  fail "the installed game did not reach a match with its localised names: $answers"
if grep -q '"error"' <<<"$answers"; then fail "automation errors: $answers"; fi

xvfb-run -a -s "-screen 0 320x180x24" "$prefix/bin/backgammon" --size 320x180 --frames 30 \
  --screenshot "$prefix/menu.png" 2>"$prefix/window.log" ||
  fail "the installed game did not run in a window: $(cat "$prefix/window.log")"
[[ -s "$prefix/menu.png" ]] || fail "no screenshot from the installed game"

# The server's log arrives on a pipe; its "listening" line is awaited, or the end of its
# output should it stop first.
coproc SERVER { exec "$prefix/bin/backgammon-server" --address 127.0.0.1 --port 0 2>&1; }
server_pid=$SERVER_PID
listening=false
while read -r line <&"${SERVER[0]}"; do
  if [[ "$line" == *'"msg":"listening"'* ]]; then listening=true; break; fi
done
$listening || fail "the installed server does not listen"
echo "installed game and server run from $prefix"
