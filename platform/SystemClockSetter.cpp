#include "platform/SystemClockSetter.h"

SetClockResult SystemClockSetter::SetTime(const QString&)
{
    return SetClockResult::ServiceMissing;
}

SetClockResult SystemClockSetter::SetDate(const QString&)
{
    return SetClockResult::ServiceMissing;
}
