#!/usr/bin/env bash
# Runs, as the unprivileged user nobody, the tests that the superuser has to skip: unwritable
# folders and unreadable files mean nothing to root, so the suite's root run cannot check them.
# Fails when one of them fails, is skipped or is missing.
# Usage: unprivileged-tests.sh [BUILD_DIR]   (root only; BUILD_DIR defaults to build/)
set -euo pipefail

readonly SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly BUILD_DIR="$(cd "${1:-${QUILMAR_BUILD_DIR:-$SOURCE_DIR/build}}" && pwd)"

# Each entry: a test executable (relative to the build folder) and one of its tests that needs
# an account without the superuser's rights.
readonly PERMISSION_TESTS=(
    "tests/authoring/authoring_tests SlotWriterTest.AFolderThatCannotBeWrittenKeepsTheOldFile"
    "tests/authoring/attachment_picking_tests PickerFolderTest.AnUnreadableFolderListsNothing"
    "tests/authoring_ui/editor_window_tests EditManualTest.AFolderThatCannotBeWrittenKeepsTheOldFile"
    "tests/authoring_ui/simple_editor_window_tests EditAutomaticTest.AFolderThatCannotBeWrittenKeepsTheOldFile"
    "tests/shell/shell_tests TestLibraryScanTest.SkipsFilesAndFoldersWithoutReadPermission"
    "tests/shell/shell_tests TestLibraryNamesTest.FilesWithoutReadPermissionAreLeftOut"
    "tests/shell/shell_tests TestLibraryScanLibraryTest.UnlistableTestsFolderLeavesTheLibraryStale"
    "tests/analysis/analysis_tests LogCollectionTest.AFolderThatCannotBeReadIsListed"
    "tests/shell/shell_tests TestLibraryCacheFolderTest.AProgramFolderClosedToTheUserKeepsTheCacheInTheUsersFolder"
    "tests/settings/settings_tests SaveUsedSettingsTest.AStudentsNameOutlivesASharedFolderClosedToTheAccount"
)

if [ "$(id -u)" -ne 0 ]; then
    echo "$0 switches to the user nobody and so has to be started as root." >&2
    exit 2
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
chown nobody:nogroup "$home"

as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR=/tmp QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
}

# nobody has to reach the build and the source folders; a checkout under a private home folder
# gets search permission (not read permission) on the folders above it.
open_path_for_others() {
    local folder="" part
    local -a parts
    IFS=/ read -r -a parts <<<"${1#/}"
    for part in "${parts[@]}"; do
        folder="$folder/$part"
        if ! as_nobody test -x "$folder"; then
            echo "Letting other users pass through $folder (chmod o+x)."
            chmod o+x "$folder"
        fi
    done
}

open_path_for_others "$BUILD_DIR"
open_path_for_others "$SOURCE_DIR"

failed=0
for entry in "${PERMISSION_TESTS[@]}"; do
    read -r executable test <<<"$entry"
    echo "== $test (as nobody)"
    if ! output="$(as_nobody "$BUILD_DIR/$executable" --gtest_filter="$test" 2>&1)"; then
        echo "$output"
        failed=1
    elif ! grep -q '^\[  PASSED  \] 1 test' <<<"$output" || grep -q 'SKIPPED' <<<"$output"; then
        echo "$output"
        echo "$test did not run as a passing test." >&2
        failed=1
    fi
done
exit "$failed"
