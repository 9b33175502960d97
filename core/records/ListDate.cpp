/*
 * Turns the text of a list cell into the date it sorts by. Text without " - " goes whole to
 * CDate::Parse; a range is split into its two halves, each half into fields, and OrderFor says
 * which field is day, month or year under the current date format. Only the start of the range is
 * kept, the end serving to supply a missing year.
 */
#include "core/records/ListDate.h"

#include "core/lang/Language.h"
#include "core/values/ReadInt.h"

#include <string_view>
#include <vector>

namespace {

// Empty fields are kept, so the result has at least one element. The separator must not be empty,
// or the loop would not advance. The views point into s.
std::vector<std::string_view> Split(std::string_view s, std::string_view separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t pos; (pos = s.find(separator, start)) != std::string_view::npos;
         start = pos + separator.size())
        fields.push_back(s.substr(start, pos - start));
    fields.push_back(s.substr(start));
    return fields;
}

// Where day, month and year stand in a part of three fields, and day and month in a part of
// two. Year-first cells (format 5) are written as "mm-dd - yyyy-mm-dd".
struct FieldOrder
{
    int day3, month3, year3;
    int day2, month2;
};

FieldOrder OrderFor(int format)
{
    switch (format) {
        case 3:
        case 4:
            return {1, 0, 2, 1, 0};
        case 5:
            return {2, 1, 0, 1, 0};
        default:
            return {0, 1, 2, 0, 1};
    }
}

}  // namespace

void ParseListDate(LPCTSTR text, CDate& date)
{
    // Cleared first, so each early return below leaves the date empty.
    date = CDate();
    const std::string_view t = text ? std::string_view(text) : std::string_view();
    // The blanks matter: "2013-01-06" is a single date, not a range.
    if (t.find(" - ") == std::string_view::npos) {
        date.Parse(text ? text : "");
        return;
    }
    const auto parts = Split(t, " - ");
    if (parts.size() != 2) return;
    const std::string_view first = parts[0];
    // Taken from the start alone, then used to split the end too.
    const char separator = first.find('/') != std::string_view::npos   ? '/'
                           : first.find('-') != std::string_view::npos ? '-'
                           : first.find(',') != std::string_view::npos ? ','
                                                                       : '.';
    const std::string_view sep(&separator, 1);
    const auto from = Split(first, sep);
    const auto to = Split(parts[1], sep);
    const FieldOrder order = OrderFor(GetDateFormatIndex());

    int day = 0, month = 0, year = -1;
    if (from.size() >= 3) {
        day = ReadLeadingInt(from[order.day3]);
        month = ReadLeadingInt(from[order.month3]);
        year = ReadLeadingInt(from[order.year3]);
    } else if (from.size() == 2 && to.size() >= 3) {
        day = ReadLeadingInt(from[order.day2]);
        month = ReadLeadingInt(from[order.month2]);
        // For "24.12 - 6.1.2013" this is 2013, lowered to 2012 below. ExpandYear comes before the
        // subtraction because a bare 0 would become -1 and fail the range check.
        year = ReadLeadingInt(to[order.year3]);
        // A start later in the year than the end lies in the year before the end's.
        if (CDate::StartsYearBefore(day, month, ReadLeadingInt(to[order.day3]), ReadLeadingInt(to[order.month3])))
            year = CDate::ExpandYear(year) - 1;
    } else {
        return;
    }
    // Month lengths are not checked here: 31 passes for every month.
    const bool inRange = day >= 1 && day <= 31 && month >= 1 && month <= 12 &&
                         ((year >= 1800 && year <= 2100) || (year >= 0 && year <= 99));
    if (inRange) date.SetDate(day, month, year);
}
