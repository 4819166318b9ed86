#include "platform/InstanceLock.h"

bool InstanceLock::AnotherInstanceRuns()
{
    return false;
}
