#include "platform/SleepWatcher.h"

#include <QDBusAbstractInterface>
#include <QDBusConnection>

// logind's manager object as far as its sleep signal goes. A Qt connection to
// the signal subscribes to the D-Bus signal of the same name and arguments.
class LogindManager final : public QDBusAbstractInterface {
    Q_OBJECT

public:
    explicit LogindManager(const QDBusConnection& bus)
        : QDBusAbstractInterface(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                 "org.freedesktop.login1.Manager", bus, nullptr)
    {
    }

signals:
    // True just before the machine sleeps, false once it has woken.
    void PrepareForSleep(bool start);
};

SleepWatcher::SleepWatcher() = default;
SleepWatcher::~SleepWatcher() = default;

void SleepWatcher::OnResume(std::function<void()> resumed)
{
    resumed_ = std::move(resumed);
    if (logind_)
        return;
    logind_ = std::make_unique<LogindManager>(QDBusConnection::systemBus());
    QObject::connect(logind_.get(), &LogindManager::PrepareForSleep, logind_.get(), [this](bool start) {
        if (!start)
            resumed_();
    });
}

#include "SleepWatcher.moc"
