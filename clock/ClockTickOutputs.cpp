/*
 * Passes the tick checks' sounds and beeps to the context's platform, and their messages to the
 * message window.
 */
#include "clock/ClockTickOutputs.h"

#include "dialogs/frmMessage.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"

ClockTickOutputs::ClockTickOutputs(ChronelContext& context) : context_(context) {}

void ClockTickOutputs::PlaySoundFile(const QString& path)
{
    context_.platform.PlaySoundFile(path);
}

void ClockTickOutputs::Beep()
{
    context_.platform.Beep();
}

// This method hides the free function of the same name, hence the :: in the call.
void ClockTickOutputs::ShowMessage(const QString& text, bool modal)
{
    ::ShowMessage(context_, text, modal);
}
