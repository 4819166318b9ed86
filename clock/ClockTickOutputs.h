#pragma once

#include "model/TickChecks.h"

struct ChronelContext;

// Where the clock's tick checks ring: the platform's sound and beep, and the
// message window.
class ClockTickOutputs final : public TickOutputs {
public:
    explicit ClockTickOutputs(ChronelContext& context);

    void PlaySoundFile(const QString& path) override;
    void Beep() override;
    void ShowMessage(const QString& text, bool modal) override;

private:
    ChronelContext& context_;
};
