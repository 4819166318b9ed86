#include "platform/SessionExit.h"

void SessionExit::Request(ExitRequest)
{
}
