#!/bin/sh
# Copies the pictures of the manual into its folders: the tests' offscreen renders of the views
# and dialogs in each language (BUILD/tests/manual_<picture>_<language>.png, made by `make test`
# or by `test_app --gtest_filter='Languages/ManualPictures*'`).
# Run from the repository: tools/lang/copy_screenshots.sh [BUILD]
set -e
build=${1:-build}
manual=res/manual
shots=$build/tests
[ -d "$shots" ] || { echo "no $shots: run the tests first" >&2; exit 1; }
pictures="list employee_view checkin monthly journal statistics preview employee_sheet_address
          employee_sheet_hours time_entry absence vacation_days confirm_checkout"
for pair in handbuch:de handbuch_com:en handbuch_fr:fr handbuch_es:es; do
    folder=${pair%%:*}
    tag=${pair#*:}
    mkdir -p "$manual/$folder/bilder"
    rm -f "$manual/$folder/bilder/"*.png
    for picture in $pictures; do
        source="$shots/manual_${picture}_$tag.png"
        [ -f "$source" ] || { echo "missing $source" >&2; exit 1; }
        cp "$source" "$manual/$folder/bilder/$picture.png"
    done
done
