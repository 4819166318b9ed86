// The clock-set dialog cuts whatever time and date texts the system gives
// into fields and reads them back as numbers: no text may crash it, and a
// field read as a number must lie in the 16-bit range its scroll bar takes.
#include "model/ClockSetFields.h"
#include "model/TextForms.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const TimeFields time = CutTimeText(text);
    const DateFields date = CutDateText(text);
    for (const QString* field : {&time.hour, &time.minute, &time.second, &date.year, &date.month, &date.day}) {
        if (field->size() > 4)
            std::abort();
        if (const auto value = FieldValue(*field); value && FieldValue(TwoDigitText(*value)) != value)
            std::abort();
    }
    BuildTimeText(time.hour, time.minute, time.second);
    BuildDateText(date.year, date.month, date.day);
    return 0;
}
