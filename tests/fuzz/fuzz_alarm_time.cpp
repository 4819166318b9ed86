// The alarm dialog cuts whatever a hand-edited store holds as an alarm time
// into an hour and a minute: no text may crash it or give a field its scroll
// bar cannot take, and what the dialog writes back must read the same.
#include "model/AlarmTimeFields.h"
#include "model/TextForms.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const AlarmTimeFields fields = CutAlarmTime(text);
    if (fields.hour < 0 || fields.hour > 23 || fields.minute < 0 || fields.minute > 59)
        std::abort();
    const AlarmTimeFields again = CutAlarmTime(BuildAlarmTime(TwoDigitText(fields.hour), TwoDigitText(fields.minute)));
    if (again.hour != fields.hour || again.minute != fields.minute)
        std::abort();
    return 0;
}
