#!/bin/sh
# Copies the screenshots that the tests' offscreen renders write (BUILD/tests/*.png, made by
# `make test`) into the manual's picture folders. Run from the repository: tools/lang/copy_screenshots.sh [BUILD]
set -e
build=${1:-build}
manual=res/manual
shots=$build/tests
[ -d "$shots" ] || { echo "no $shots: run the tests first" >&2; exit 1; }
copy() { # folder, target name, source name
    mkdir -p "$manual/$1/bilder"
    if [ -f "$shots/$3" ]; then cp "$shots/$3" "$manual/$1/bilder/$2"; else echo "missing $shots/$3" >&2; exit 1; fi
}
# The German manual: the program as it starts, in German.
for shot in main_window checkin_view time_entry absence_dialog employee_sheet_0 confirm_checkout \
            checkin_preview employee_sheet_2 vacation_days_dialog; do
    copy handbuch "$shot.png" "$shot.png"
done
# The other manuals: the views rendered in their language, the dialogs as the German manual has them.
for pair in handbuch_com:en handbuch_fr:fr handbuch_es:es; do
    folder=${pair%%:*}
    tag=${pair#*:}
    copy "$folder" main_window.png "list_$tag.png"
    copy "$folder" checkin_view.png "checkin_$tag.png"
    for shot in time_entry absence_dialog employee_sheet_0 confirm_checkout checkin_preview employee_sheet_2 vacation_days_dialog; do
        copy "$folder" "$shot.png" "$shot.png"
    done
done
