#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private dbus-daemon that the process takes as its system and session
// bus, with one of python3-dbusmock's templates on it. Start checks that the
// process's system bus is this one and that the mocked service on it belongs
// to the mock, so that nothing a test sends reaches the machine's own bus.
class MockedSystemBus {
public:
    MockedSystemBus() = default;
    ~MockedSystemBus();
    MockedSystemBus(const MockedSystemBus&) = delete;
    MockedSystemBus& operator=(const MockedSystemBus&) = delete;

    // Call before anything opens the system bus; reports a failure to the
    // running test (QTest::currentTestFailed).
    void Start(const QString& templateName, const QString& service);

    // The mock's process, for a test that stops the service.
    QProcess& Mock() { return mock_; }

private:
    QTemporaryDir folder_;
    QProcess bus_;
    QProcess mock_;
};
