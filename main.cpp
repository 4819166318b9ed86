#include "clock/ChronelContext.h"
#include "model/SettingsStore.h"
#include "platform/LinuxPlatform.h"

#include <QApplication>

namespace {

// Until the clock window exists: the design values of its labels.
class DesignClockState final : public ClockWindowState {
public:
    double ClockFontSize() const override { return 14.25; }
    QString ClockFontName() const override { return QStringLiteral("Arial"); }
    double ClockFontColor() const override { return 0xFFFF00; }
    double ShadowFontColor() const override { return 0x808000; }
    double WindowTop() const override { return top_; }
    double WindowLeft() const override { return left_; }
    void SetWindowTop(double twips) override { top_ = twips; }
    void SetWindowLeft(double twips) override { left_ = twips; }

private:
    double top_ = 0;
    double left_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    LinuxPlatform platform;
    ChronelContext context(platform);
    DesignClockState window;
    SettingsStore(platform.Store(), platform.TwipsPerPixelX(), platform.TwipsPerPixelY())
        .LoadSettings(context.settings, window);
    return 0;
}
