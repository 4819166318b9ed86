#include "platform/HelpViewerProcess.h"

#include "platform/HelpWindow.h"

#include <QApplication>
#include <QSocketNotifier>

#include <exception>
#include <new>
#include <unistd.h>

namespace {

// Qt reports an allocation it could not make by throwing std::bad_alloc,
// which nothing catches: the viewer then ends with a status that tells the
// clock why.
[[noreturn]] void EndOnUncaughtException()
{
    if (const std::exception_ptr uncaught = std::current_exception()) {
        try {
            std::rethrow_exception(uncaught);
        } catch (const std::bad_alloc&) {
            ::_exit(HelpViewerOutOfMemory);
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

std::optional<QString> HelpViewerFile(const QStringList& arguments)
{
    if (arguments.size() != 3 || arguments.at(1) != QLatin1String(HelpViewerArgument))
        return std::nullopt;
    return arguments.at(2);
}

int RunHelpViewer(const QString& helpFile)
{
    std::set_terminate(EndOnUncaughtException);
    // The viewer ends when its window is closed.
    QApplication::setQuitOnLastWindowClosed(true);
    HelpWindow window(helpFile);
    window.Raise();
    QSocketNotifier clock(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&clock, &QSocketNotifier::activated, &window, [&window, &clock] {
        char requests[64];
        const ssize_t read = ::read(STDIN_FILENO, requests, sizeof requests);
        if (read > 0)
            window.Raise();
        else if (read == 0) {
            clock.setEnabled(false);
            QApplication::quit();
        }
    });
    return QApplication::exec();
}
