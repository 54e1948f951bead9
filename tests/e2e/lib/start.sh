# The start of every end-to-end test: the session and program helpers, and the test run again
# inside a D-Bus session of its own. Source it first, without arguments, so that it sees the
# test's own:   source "$(dirname "$0")/lib/start.sh"
# It sets $here to the tests' folder.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/lib/session.sh"
source "$here/lib/program.sh"
session_reexec_in_dbus "$0" "$@"
