/*
 * Hands sounds to an output created by a module loaded at run time, and rings the display's bell
 * for a beep when no output could be made.
 */
#include "platform/SoundPlayer.h"

#include "platform/sound/SoundOutput.h"

#include <QApplication>

#include <dlfcn.h>

namespace {

void RingDisplayBell()
{
    QApplication::beep();
}

// The module is found through the program's library search path, which
// names the module's folder. It is never unloaded.
std::unique_ptr<SoundOutput> LoadSoundOutput()
{
    // RTLD_NOW makes a module with unresolved functions fail here, not in the middle of a sound.
    void* module = ::dlopen(CHRONEL_SOUND_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto* create = reinterpret_cast<CreateSoundOutputFunction>(::dlsym(module, CreateSoundOutputSymbol));
    return std::unique_ptr<SoundOutput>(create ? create(RingDisplayBell) : nullptr);
}

} // namespace

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

SoundOutput* SoundPlayer::Output()
{
    if (!loaded_) {
        // Set whether or not loading succeeds, so a missing module is tried once only.
        loaded_ = true;
        output_ = LoadSoundOutput();
    }
    return output_.get();
}

void SoundPlayer::PlaySoundFile(const QString& path)
{
    if (SoundOutput* output = Output())
        output->PlaySoundFile(path);
}

void SoundPlayer::Beep()
{
    if (SoundOutput* output = Output())
        output->Beep();
    else
        RingDisplayBell();
}
