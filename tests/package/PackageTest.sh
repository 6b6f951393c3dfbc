#!/usr/bin/env bash
# Makes the Debian package from a finished build, unpacks it into a temporary root and checks
# what an installation would put on a workstation: the layout, the desktop entries, the MIME
# file and icons, the maintainer scripts' program folder, and that the unpacked program
# starts on it under a virtual display. As the superuser it also makes the teachers' group and
# lets a student and a teacher (accounts of their own, switched to with setpriv) work in the
# program folder through SCHOOL-DAY, which drives the program's windows; without the
# superuser's rights those checks are left out and the test ends as skipped (77).
#
#   PackageTest.sh BUILD-FOLDER SCHOOL-DAY
set -euo pipefail

readonly START_TIMEOUT_S=60
readonly SCREEN='-screen 0 1280x1024x24'

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

make_package() {
    cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
        { cat "$WORK/cpack.log" >&2; exit 1; }
    local packages=("$WORK"/package/quilmar_*.deb)
    [ "${#packages[@]}" -eq 1 ] && [ -f "${packages[0]}" ] || { echo "no package made" >&2; exit 1; }
    DEB="${packages[0]}"
    dpkg-deb -x "$DEB" "$ROOT"
    dpkg-deb -e "$DEB" "$CONTROL"
}

check_control() {
    local depends
    depends="$(dpkg-deb -f "$DEB" Depends)"
    [[ "$depends" == *libqt6widgets6* ]] || fail "Depends lacks the Qt widgets library: $depends"
    for script in postinst postrm; do
        [ -x "$CONTROL/$script" ] || fail "maintainer script $script missing or not executable"
    done
}

check_layout() {
    local executable command
    for executable in Quilmar Server quilmar-tool; do
        [ -x "$ROOT/usr/lib/quilmar/$executable" ] || fail "usr/lib/quilmar/$executable"
    done
    for command in quilmar:Quilmar quilmar-server:Server quilmar-tool:quilmar-tool; do
        local link="$ROOT/usr/bin/${command%%:*}"
        [ -L "$link" ] && [ "$(readlink -f "$link")" = "$(readlink -f "$ROOT/usr/lib/quilmar/${command#*:}")" ] ||
            fail "usr/bin/${command%%:*} is not a link to usr/lib/quilmar/${command#*:}"
    done
    local theme
    for theme in Default Тёмная Контрастная; do
        [ -f "$ROOT/usr/share/quilmar/Skins/$theme/skin.ini" ] || fail "theme $theme in usr/share/quilmar/Skins"
    done
    [ -f "$ROOT/usr/share/quilmar/Tests/Пример теста/Пример теста.qlm" ] || fail "sample tests in usr/share/quilmar/Tests"
    local size name
    for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable; do
        local extension=png
        [ "$size" = scalable ] && extension=svg
        for name in apps/quilmar mimetypes/application-x-quilmar-test mimetypes/application-x-quilmar-packed-test; do
            [ -s "$ROOT/usr/share/icons/hicolor/$size/$name.$extension" ] || fail "icon $size/$name.$extension"
        done
    done
    for name in copyright changelog.Debian.gz; do
        [ -f "$ROOT/usr/share/doc/quilmar/$name" ] || fail "usr/share/doc/quilmar/$name"
    done
    for name in quilmar quilmar-server quilmar-tool; do
        [ -f "$ROOT/usr/share/man/man1/$name.1.gz" ] || fail "manual page of $name"
    done
}

# A first package closes no Debian bug, as Debian's checker expects of an archive upload.
check_lintian() {
    lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$DEB" ||
        fail "lintian found errors or warnings"
}

check_desktop_files() {
    local entry
    for entry in quilmar quilmar-server quilmar-editor quilmar-results; do
        desktop-file-validate "$ROOT/usr/share/applications/$entry.desktop" || fail "desktop entry $entry"
    done
    grep -qx 'Name\[ru\]=Quilmar 2 - Сервер' "$ROOT/usr/share/applications/quilmar-server.desktop" || fail "server's Russian name"
    grep -qx 'Name\[ru\]=Редактор тестов' "$ROOT/usr/share/applications/quilmar-editor.desktop" || fail "editor's Russian name"
    grep -qx 'Exec=quilmar /texteditor %f' "$ROOT/usr/share/applications/quilmar-editor.desktop" || fail "editor's command"
    grep -qx 'Name\[ru\]=Quilmar 2 - Анализ результатов' "$ROOT/usr/share/applications/quilmar-results.desktop" || fail "results analysis's Russian name"
    grep -qx 'Exec=quilmar /results' "$ROOT/usr/share/applications/quilmar-results.desktop" || fail "results analysis's command"
    grep -qx 'MimeType=application/x-quilmar-test;application/x-quilmar-packed-test;' \
        "$ROOT/usr/share/applications/quilmar.desktop" || fail "the program does not open its test files"
    xmllint --noout "$ROOT/usr/share/mime/packages/quilmar.xml" || fail "MIME file is not well-formed XML"
    local svg
    for svg in "$ROOT"/usr/share/icons/hicolor/scalable/*/*.svg; do
        xmllint --noout "$svg" || fail "$svg is not well-formed XML"
    done
    # The MIME file must also be one the shared MIME database accepts.
    mkdir -p "$WORK/mime/packages"
    cp "$ROOT/usr/share/mime/packages/quilmar.xml" "$WORK/mime/packages/"
    # It also warns that the folder is not searched by desktops, which is of no concern here.
    update-mime-database "$WORK/mime" 2>"$WORK/mime.log" ||
        { cat "$WORK/mime.log" >&2; fail "update-mime-database refused the MIME file"; }
    grep -q ':application/x-quilmar-test:\*\.qlm' "$WORK/mime/globs2" ||
        fail "*.qlm is not registered as application/x-quilmar-test"
}

# The program folder as the package's own postinst makes it on a fresh install, then again as
# an upgrade does, which must keep what the workstation wrote; removal keeps it.
check_maintainer_scripts() {
    DPKG_ROOT="$ROOT" sh "$CONTROL/postinst" configure
    [ "$(stat -c %a "$HOME_DIR/Logs")" = 1777 ] || fail "Logs is not writable by every user"
    local entry
    for entry in "$HOME_DIR:2775" "$HOME_DIR/Tests:2775" "$HOME_DIR/registry.reg:664"; do
        [ "$(stat -c %a:%G "${entry%:*}")" = "${entry##*:}:quilmar" ] ||
            fail "${entry%:*} is $(stat -c %a:%G "${entry%:*}"), not ${entry##*:}:quilmar"
    done
    [ -f "$HOME_DIR/Skins/Default/skin.ini" ] || fail "Skins does not lead to the shipped themes"
    [ -f "$HOME_DIR/Tests/Пример теста/Простой тест.qlm" ] || fail "sample tests not copied"
    [ -s "$HOME_DIR/registry.reg" ] || fail "settings not written"

    echo "changed" >>"$HOME_DIR/registry.reg"
    echo "a log" >"$HOME_DIR/Logs/kept.txt"
    echo "edited" >"$HOME_DIR/Tests/Пример теста/Простой тест.qlm"
    DPKG_ROOT="$ROOT" sh "$CONTROL/postinst" configure 2.35-1
    [ "$(tail -n 1 "$HOME_DIR/registry.reg")" = changed ] || fail "an upgrade replaced the settings"
    [ -f "$HOME_DIR/Logs/kept.txt" ] || fail "an upgrade removed a log"
    [ "$(cat "$HOME_DIR/Tests/Пример теста/Простой тест.qlm")" = edited ] || fail "an upgrade replaced a test"

    # A teacher may replace a folder of the samples with a link out of the program folder:
    # an upgrade, run as root, must not copy through it.
    local outside="$WORK/outside"
    mkdir -p "$outside"
    mv "$HOME_DIR/Tests/Пример теста" "$WORK/samples-moved"
    ln -s "$outside" "$HOME_DIR/Tests/Пример теста"
    DPKG_ROOT="$ROOT" sh "$CONTROL/postinst" configure 2.35-1 2>/dev/null
    [ -z "$(ls -A "$outside")" ] || fail "an upgrade copied sample tests through a link"
    rm "$HOME_DIR/Tests/Пример теста"
    mv "$WORK/samples-moved" "$HOME_DIR/Tests/Пример теста"
    for entry in "$HOME_DIR:2775" "$HOME_DIR/Tests:2775"; do
        [ "$(stat -c %a:%G "${entry%:*}")" = "${entry##*:}:quilmar" ] ||
            fail "${entry%:*} is $(stat -c %a:%G "${entry%:*}") after an upgrade"
    done

    DPKG_ROOT="$ROOT" sh "$CONTROL/postrm" remove
    [ -f "$HOME_DIR/Logs/kept.txt" ] || fail "removal deleted the program folder"
}

check_purge() {
    DPKG_ROOT="$ROOT" sh "$CONTROL/postrm" purge
    [ ! -e "$HOME_DIR" ] || fail "purge kept the program folder"
}

# Run under the virtual display: starts the program with the given arguments and waits for the
# line it writes once its first window is painted.
run_until_painted() {
    local output="$1"
    shift
    # Emptied here, not by the program's redirection, which may come after the first look at
    # the file: the line of an earlier start would then count for this one.
    : >"$output"
    QUILMAR_REPORT_FIRST_PAINT=1 "$@" >>"$output" 2>&1 &
    local program=$!
    local waited=0
    while ! grep -q '^first-paint$' "$output" && [ "$waited" -lt "$((START_TIMEOUT_S * 10))" ]; do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
        waited=$((waited + 1))
    done
    if grep -q '^first-paint$' "$output"; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
        return 0
    fi
    # Say how it ended, so that a failure tells a crash from a slow start.
    if kill -0 "$program" 2>/dev/null; then
        kill "$program" 2>/dev/null || true
        echo "(no paint within ${START_TIMEOUT_S} s)" >>"$output"
    fi
    local status=0
    wait "$program" 2>/dev/null || status=$?
    echo "(the program ended with status $status before it painted)" >>"$output"
    return 1
}

check_program_starts() {
    local sample="$HOME_DIR/Tests/Пример теста/Пример теста.qlm"
    local what arguments
    for what in "start window" "test file"; do
        arguments=("$ROOT/usr/bin/quilmar")
        [ "$what" = "test file" ] && arguments+=("$sample")
        # The run journal of a test taken goes to the user's data folder, and a user's own
        # settings and cache to theirs: here, all in the work folder.
        env -u QUILMAR_REGISTRY QUILMAR_HOME="$HOME_DIR" XDG_DATA_HOME="$WORK/data" \
            XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" \
            xvfb-run -a -s "$SCREEN" \
            "$0" --run-until-painted "$WORK/start.log" "${arguments[@]}" ||
            { cat "$WORK/start.log" >&2; fail "the unpacked program did not paint its window for a $what"; }
    done

    local message
    if message="$(QUILMAR_HOME="$WORK/no such folder" "$ROOT/usr/bin/quilmar-tool" info "$sample" 2>&1)"; then
        fail "a missing QUILMAR_HOME was accepted"
    fi
    [[ "$message" == *"$WORK/no such folder"* ]] || fail "the message does not name the missing folder: $message"
}

# Two accounts that exist only as numbers, as setpriv allows: a student outside the teachers'
# group and a teacher in it, each with a home folder of their own.
readonly STUDENT_UID=64531
readonly TEACHER_UID=64532
readonly NO_GROUP=65534

as_user() {
    local uid="$1" groups="$2"
    shift 2
    setpriv --reuid="$uid" --regid="$NO_GROUP" --groups="$groups" \
        env -i PATH=/usr/bin:/bin HOME="$WORK/home-$uid" TMPDIR=/tmp QUILMAR_HOME="$HOME_DIR" "$@"
}
as_student() { as_user "$STUDENT_UID" "$NO_GROUP" "$@"; }
as_teacher() { as_user "$TEACHER_UID" "$(getent group quilmar | cut -d: -f3)" "$@"; }

# Runs the stand-in and keeps its lines in $WORK/day.log; fails on any message shown.
school_day() {
    local who="$1"
    shift
    if ! "as_$who" "$WORK/school_day" "$who" "$@" >"$WORK/day.log" 2>&1; then
        cat "$WORK/day.log" >&2
        fail "the $who's part ($*) did not end well"
    fi
    if grep -q '^message: ' "$WORK/day.log"; then
        grep '^message: ' "$WORK/day.log" >&2
        fail "the $who saw a message ($*)"
    fi
}

# On a fresh installation: the upgrade checks above left an edited sample behind.
check_two_users() {
    rm -rf "$HOME_DIR"
    DPKG_ROOT="$ROOT" sh "$CONTROL/postinst" configure
    chmod 755 "$WORK"
    # The users cannot reach into the build folder, which may lie under a private home.
    install -m 755 "$SCHOOL_DAY" "$WORK/school_day"
    local uid
    for uid in "$STUDENT_UID" "$TEACHER_UID"; do
        install -d -m 700 -o "$uid" -g "$NO_GROUP" "$WORK/home-$uid"
    done

    # The installed program itself starts for the student.
    install -m 755 "$0" "$WORK/PackageTest.sh"
    install -m 666 /dev/null "$WORK/student-start.log"
    as_student xvfb-run -a -s "$SCREEN" \
        "$WORK/PackageTest.sh" --run-until-painted "$WORK/student-start.log" "$ROOT/usr/bin/quilmar" ||
        { cat "$WORK/student-start.log" >&2; fail "the installed program did not paint its window for the student"; }

    school_day student "Петров П."
    [ -s "$WORK/home-$STUDENT_UID/.cache/Quilmar 2/paths.dat" ] ||
        fail "the student's library cache is not in the student's cache folder"
    local student_log
    student_log="$(find "$HOME_DIR/Logs" -type f -user "$STUDENT_UID" | head -n 1)"
    [ -n "$student_log" ] || { cat "$WORK/day.log" >&2; fail "the student's run wrote no log"; }
    school_day student
    grep -qx 'name: Петров П.' "$WORK/day.log" || fail "the student's name was not kept"
    [ -f "$WORK/home-$STUDENT_UID/.config/Quilmar 2/registry.reg" ] ||
        fail "the student's name is not in the student's own settings file"

    school_day teacher "Тест учителя.qlm"
    [ "$(stat -c %G "$HOME_DIR/Tests/Тест учителя.qlm")" = quilmar ] ||
        fail "the teacher's test is not the teachers' group's"
    school_day student
    grep -qx 'test: Тест учителя' "$WORK/day.log" || fail "the student does not see the teacher's test"

    as_teacher sh -c 'echo log >"$QUILMAR_HOME/Logs/teacher.txt"' || fail "the teacher cannot write a log"
    if [ -n "$student_log" ] && as_teacher rm -f "$student_log" 2>/dev/null; then
        fail "the teacher removed the student's log"
    fi
    if as_student rm -f "$HOME_DIR/Logs/teacher.txt" 2>/dev/null; then
        fail "the student removed the teacher's log"
    fi
    as_student rm -f "$HOME_DIR/Tests/Тест учителя.qlm" 2>/dev/null && fail "the student removed a test"
    [ ! -e "$HOME_DIR/paths.dat" ] || [ "$(stat -c %u "$HOME_DIR/paths.dat")" != "$STUDENT_UID" ] ||
        fail "the student wrote the shared cache"
}

# Removes the teachers' group again when this test made it.
remove_test_group() {
    if [ "$GROUP_EXISTED" = false ] && getent group quilmar >/dev/null; then
        delgroup --quiet --system quilmar || true
    fi
}

if [ "${1:-}" = --run-until-painted ]; then
    shift
    run_until_painted "$@"
    exit
fi

[ "$#" -eq 2 ] || { echo "usage: $0 BUILD-FOLDER SCHOOL-DAY" >&2; exit 2; }
readonly BUILD_DIR="$1"
readonly SCHOOL_DAY="$2"
WORK="$(mktemp -d)"
readonly WORK
GROUP_EXISTED=true
getent group quilmar >/dev/null || GROUP_EXISTED=false
readonly GROUP_EXISTED
trap 'remove_test_group; rm -rf "$WORK"' EXIT
readonly ROOT="$WORK/root"
readonly CONTROL="$WORK/control"
readonly HOME_DIR="$ROOT/var/lib/quilmar"

make_package
check_control
check_layout
check_lintian
check_desktop_files
if [ "$(id -u)" -ne 0 ]; then
    [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
    echo "The maintainer scripts, the teachers' group and the two users need the superuser: skipped."
    exit 77
fi
check_maintainer_scripts
check_program_starts
check_two_users
check_purge
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "Package $(basename "$DEB") passed every check"
