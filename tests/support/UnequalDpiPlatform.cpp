// A Qt platform plugin for the tests, "unequaldpi": one screen whose
// resolution across differs from its resolution down. Every real platform
// reports one logical DPI for both axes, so only here does reading the wrong
// axis give a wrong answer. It makes no windows: a test that shows one needs
// another platform.

#include <QtGui/private/qgenericunixeventdispatcher_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qplatformintegrationplugin.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

class UnequalDpiScreen final : public QPlatformScreen {
public:
    QRect geometry() const override { return {0, 0, 1920, 1080}; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_ARGB32_Premultiplied; }
    // Across at the base resolution, so that Qt scales nothing and passes
    // both axes on as they are.
    QDpi logicalDpi() const override { return {96, 192}; }
    // 1920 px at 96 DPI and 1080 px at 192 DPI, in millimetres.
    QSizeF physicalSize() const override { return {508, 142.875}; }
    QString name() const override { return QStringLiteral("unequal-dpi"); }
};

class UnequalDpiIntegration final : public QPlatformIntegration {
public:
    UnequalDpiIntegration() { QWindowSystemInterface::handleScreenAdded(screen_); }
    // Qt owns the screen from its adding and deletes it on its removal.
    ~UnequalDpiIntegration() override { QWindowSystemInterface::handleScreenRemoved(screen_); }

    QPlatformWindow* createPlatformWindow(QWindow*) const override { return nullptr; }
    QPlatformBackingStore* createPlatformBackingStore(QWindow*) const override { return nullptr; }
    QAbstractEventDispatcher* createEventDispatcher() const override { return createUnixEventDispatcher(); }

private:
    UnequalDpiScreen* screen_ = new UnequalDpiScreen;
};

} // namespace

class UnequalDpiPlatformPlugin final : public QPlatformIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "UnequalDpiPlatform.json")

public:
    QPlatformIntegration* create(const QString& key, const QStringList&) override
    {
        return key == QLatin1String("unequaldpi") ? new UnequalDpiIntegration : nullptr;
    }
};

#include "UnequalDpiPlatform.moc"
