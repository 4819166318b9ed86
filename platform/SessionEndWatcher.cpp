#include "platform/SessionEndWatcher.h"

void SessionEndWatcher::Watch(std::function<void()>)
{
}
