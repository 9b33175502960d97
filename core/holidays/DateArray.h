// An array of dates in their packed form (day | month << 8 | year << 16, 0 = empty).
#pragma once

#include "core/values/Date.h"
#include "platform/base/Arrays.h"

class CDateArray : public CDWordArray
{
public:
    ~CDateArray() override = default;

    INT_PTR AddDate(const CDate& date) { return Add(date.Pack()); }
    // Element i unpacked; an empty date outside the array.
    CDate GetDate(INT_PTR i) const
    {
        CDate date;
        date.Unpack(GetAt(i));
        return date;
    }
};
