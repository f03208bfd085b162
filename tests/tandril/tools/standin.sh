# standin.sh: the body of every stand-in language tool of the build tests, sourced by
# the small scripts named like the tools (CL, Masm, Link, ...).
#
# Each call appends one record to calls.log in $STANDIN_DIR (when unset or empty, in
# ${TMPDIR:-/tmp}/tandril-standin, so that nothing is written among the sources):
#   tool NAME / cwd DIR / LIB=... / TRAP=... / one "arg TEXT" line per argument / end
# Then, when the test has left them in that directory:
#   NAME.readin  (any contents) makes the tool copy its standard input to NAME.input,
#   NAME.out     is printed on standard output, then NAME.err on standard error,
#                then NAME.out2 on standard output again,
#   NAME.onstop  "ignore": the tool ignores SIGTERM, SIGINT, SIGHUP and SIGQUIT;
#                "finish": on one of them it writes NAME.ended and exits,
#   NAME.sleep   holds seconds to sleep (the tool first writes "$$ $PPID" to NAME.pid),
#   NAME.signal  names a signal the tool then ends itself with (KILL, SEGV, ...),
#   NAME.rc      holds the exit code (0 otherwise).
tool=${0##*/}
dir=${STANDIN_DIR:-${TMPDIR:-/tmp}/tandril-standin}
mkdir -p "$dir"
{
    printf 'tool %s\n' "$tool"
    printf 'cwd %s\n' "$(pwd)"
    printf 'LIB=%s\n' "${LIB-<unset>}"
    printf 'TRAP=%s\n' "${TRAP-<unset>}"
    for argument in "$@"; do
        printf 'arg %s\n' "$argument"
    done
    printf 'end\n'
} >>"$dir/calls.log"
if [ -f "$dir/$tool.readin" ]; then
    cat >"$dir/$tool.input"
fi
if [ -f "$dir/$tool.out" ]; then
    cat "$dir/$tool.out"
fi
if [ -f "$dir/$tool.err" ]; then
    cat "$dir/$tool.err" >&2
fi
if [ -f "$dir/$tool.out2" ]; then
    cat "$dir/$tool.out2"
fi
case $(cat "$dir/$tool.onstop" 2>/dev/null) in
ignore) trap '' TERM INT HUP QUIT ;;
finish) trap 'echo ended >"$dir/$tool.ended"; exit 143' TERM INT HUP QUIT ;;
esac
if [ -f "$dir/$tool.sleep" ]; then
    # In short steps: the shell runs a trap only between commands, so a signal that
    # comes before a sleep starts is acted on within a step.
    steps=$(($(cat "$dir/$tool.sleep") * 10))
    echo "$$ $PPID" >"$dir/$tool.pid.tmp"
    mv "$dir/$tool.pid.tmp" "$dir/$tool.pid"
    while [ "$steps" -gt 0 ]; do
        sleep 0.1
        steps=$((steps - 1))
    done
fi
if [ -f "$dir/$tool.signal" ]; then
    kill -s "$(cat "$dir/$tool.signal")" $$
fi
if [ -f "$dir/$tool.rc" ]; then
    exit "$(cat "$dir/$tool.rc")"
fi
exit 0
