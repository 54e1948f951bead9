# Shared by the comparison scripts: peers installed on demand, a private Xvfb, the machine's
# load, and orvane_measure's figures.

# install_peers PACKAGE...: the peers are needed only for benchmarks, so they are not among the
# project's packages.
install_peers() {
  local missing=()
  for p in "$@"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
}

xvfb_pid=
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=
}

# start_xvfb WIDTH HEIGHT TMPDIR: a server of that screen size as $DISPLAY, once it answers.
start_xvfb() {
  rm -f "$3/displayfd"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$1x$2x24" 3>"$3/displayfd" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 400); do
    [ -s "$3/displayfd" ] && break
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$3/displayfd")"
}

load_avg() { cut -d' ' -f1-3 /proc/loadavg; }

# field NAME LINE: the value of NAME=... in one of orvane_measure's lines.
field() { sed -n "s/.*[ ]$1=\([^ ]*\).*/\1/p" <<<"$2"; }

# ratio A B [DIGITS]: A / B.
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN {if (b > 0) printf "%.*f", d, a / b; else print "-"}'; }
