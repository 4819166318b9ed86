#include "platform/SoundPlayer.h"

struct SoundPlayer::Impl {
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(const QString&)
{
}

void SoundPlayer::Beep()
{
}
