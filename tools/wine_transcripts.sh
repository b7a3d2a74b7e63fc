#!/usr/bin/env bash
# Runs the same sessions through pipes with the Linux program and with the
# Windows program under Wine, and compares what they write byte for byte.
#
# The Windows transcript must be the Linux one with CR LF line ends, except
# where the command interpreter writes: the Linux program marks a clearing with
# a form feed and a pause with "Press any key to continue . . ." and a line end
# when its output is not a terminal; in the Windows transcript the output of
# "cls" and of "pause" stands there instead, as the interpreter writes it into
# a pipe (measured first, so the check does not depend on its wording). Exit
# statuses must agree and neither program may write to standard error.
#
# Then standard output on a full device or closed, and standard input closed:
# both programs must end with status 2 and one line on standard error that
# names the stream (the reason is in each platform's own words).
#
# Usage: tools/wine_transcripts.sh LINUX_PROGRAM WINDOWS_PROGRAM
# WINE names the Wine loader (default: wine); WINEPREFIX defaults to the folder
# wine-prefix beside the Windows program. Exits 1 on any difference.
set -euo pipefail

linux_program=$(realpath "$1")
windows_program=$(realpath "$2")
wine=${WINE:-wine}
export WINEPREFIX=${WINEPREFIX:-$(dirname "$windows_program")/wine-prefix}
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# run NAME INPUT COMMAND...: the input (printf format) goes in through a pipe.
# printf writes it in one piece and ends at once, so the pause's read finds the
# end of input rather than bytes the program has yet to read.
# Leaves NAME.out, NAME.err and NAME.status in the work folder.
run() {
    local name=$1 input=$2 status
    shift 2
    set +e
    printf "$input" | "$@" 2>"$work/$name.err" | cat >"$work/$name.out"
    status=${PIPESTATUS[1]}
    set -e
    echo "$status" >"$work/$name.status"
}

# The first start creates the prefix and reports that on standard error.
run prefix '' "$wine" cmd /c exit
run cls '' "$wine" cmd /c cls
run pause '' "$wine" cmd /c pause
if [ -s "$work/cls.err" ] || [ -s "$work/pause.err" ]; then
    echo "the command interpreter writes to standard error under Wine:" >&2
    cat "$work/cls.err" "$work/pause.err" >&2
    exit 1
fi

# Each session: a name, the input as the Linux program gets it, and the input
# as the Windows program gets it (empty: the same with CR LF line ends).
sessions=(
    circle_then_quit '12\n4\n' ''
    every_screen_by_letter 'C 1\nP 3 4\nT\n7\n3\n4\n' ''
    invalid_selections_and_leftovers '9x\nq\n\200\n4\n' ''
    bad_numbers_ask_again '1\nabc def\n-\n777777777777777777777777 5\n2\n4\n' ''
    number_text_formats '1\n1e30\n3\n1e-3\n.5\nP 1e20 1e20\n1\n5.\n4\n' ''
    end_of_input_at_the_menu '  \n\n' ''
    end_of_input_at_a_prompt '2\n3\n' ''
    ctrl_z_ends_the_input '12\n' '12\r\n\0324\r\n'
)

passed=0
failed=0
for ((i = 0; i < ${#sessions[@]}; i += 3)); do
    name=${sessions[i]}
    linux_input=${sessions[i + 1]}
    windows_input=${sessions[i + 2]:-${linux_input//\\n/\\r\\n}}
    run linux "$linux_input" "$linux_program"
    run windows "$windows_input" "$wine" "$windows_program"
    CLS=$(cat "$work/cls.out"; echo .) PAUSE=$(cat "$work/pause.out"; echo .) \
        perl -0777 -pe 'chop($c = $ENV{CLS}); chop($p = $ENV{PAUSE});
            s/\n/\r\n/g; s/Press any key to continue \. \. \.\r\n/$p/g; s/\f/$c/g' \
        "$work/linux.out" >"$work/expected.out"
    problems=()
    cmp -s "$work/expected.out" "$work/windows.out" || problems+=("transcripts differ")
    cmp -s "$work/linux.status" "$work/windows.status" ||
        problems+=("exit status $(cat "$work/windows.status"), not $(cat "$work/linux.status")")
    [ -s "$work/linux.err" ] && problems+=("the Linux program wrote to standard error")
    [ -s "$work/windows.err" ] && problems+=("the Windows program wrote to standard error")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name: $(IFS=';'; echo "${problems[*]}")"
        diff <(sed -n l "$work/expected.out") <(sed -n l "$work/windows.out") | head -40 || true
        cat "$work/windows.err" | head -20
        failed=$((failed + 1))
    fi
done
# failed_stream NAME EXPECTED_LINE_START REDIRECTION: both programs with one
# standard stream broken by the redirection.
failed_stream() {
    local name=$1 line=$2 redirection=$3 program status errors problems=()
    for program in linux windows; do
        set +e
        if [ $program = linux ]; then
            eval 'printf "12\n4\n" | "$linux_program" 2>"$work/$program.err"' "$redirection"
        else
            eval 'printf "12\r\n4\r\n" | "$wine" "$windows_program" 2>"$work/$program.err"' "$redirection"
        fi
        status=$?
        set -e
        errors=$(tr -d '\r' <"$work/$program.err")
        [ "$status" = 2 ] || problems+=("the $program program's exit status is $status, not 2")
        [[ "$errors" == "$line"* && "$errors" != *$'\n'* ]] ||
            problems+=("the $program program wrote to standard error: $errors")
    done
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name: $(IFS=';'; echo "${problems[*]}")"
        failed=$((failed + 1))
    fi
}
failed_stream output_on_a_full_device 'quorvane: cannot write to standard output: ' '>/dev/full'
failed_stream output_closed 'quorvane: cannot write to standard output: ' '>&-'
failed_stream input_closed 'quorvane: cannot read standard input: ' '<&- >/dev/null'

echo "wine_transcripts: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
