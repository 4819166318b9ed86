/*
 * Builds the sound output on the heap, keeping no pointer to it.
 */
#include "platform/sound/PulseSoundOutput.h"
#include "platform/sound/SoundOutput.h"

extern "C" SoundOutput* CreateSoundOutput(void (*noServerBell)())
{
    return new PulseSoundOutput(noServerBell);
}
