#include "platform/HelpViewer.h"

#include "platform/HelpViewerProcess.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

// The viewer's bounds. Its window, fonts and a help page of pictures within
// their budget take a few hundred megabytes of address space; a page that
// wants more is no help page. A page takes a fraction of a second to lay
// out; the processor time bounds the viewer's whole life, which a reader
// of the help spends mostly idle.
constexpr rlim_t ViewerAddressSpace = 2048ull * 1024 * 1024; // bytes
constexpr rlim_t ViewerProcessorTime = 10;                   // seconds, then SIGXCPU
constexpr rlim_t ViewerProcessorTimeHard = 15;               // seconds, then SIGKILL

// Runs in the viewer's process between fork and exec: only calls that are
// safe there.
void BoundTheViewer()
{
    const rlimit memory{ViewerAddressSpace, ViewerAddressSpace};
    ::setrlimit(RLIMIT_AS, &memory);
    const rlimit processor{ViewerProcessorTime, ViewerProcessorTimeHard};
    ::setrlimit(RLIMIT_CPU, &processor);
    // A viewer ended by its bounds leaves no core of hundreds of megabytes
    // in the folder the clock started in.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // A clock that ends without closing the viewer, killed say, takes it along.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

} // namespace

HelpViewer::HelpViewer(QString program)
    : program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

HelpViewer::~HelpViewer()
{
    Close();
}

void HelpViewer::Open(QWidget* owner, const QString& helpFile)
{
    if (process_ && process_->state() != QProcess::NotRunning && helpFile == helpFile_) {
        // A request the viewer reads once it is up; till then its pipe keeps it.
        process_->write("\n");
        return;
    }
    Close();
    Start(owner, helpFile);
}

void HelpViewer::Start(QWidget* owner, const QString& helpFile)
{
    helpFile_ = helpFile;
    process_ = std::make_unique<QProcess>();
    process_->setProgram(program_);
    process_->setArguments({QLatin1String(HelpViewerArgument), helpFile});
    // Whatever the viewer prints goes where the clock's own output goes,
    // not into the clock's memory.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->setChildProcessModifier(BoundTheViewer);
    QObject::connect(process_.get(), &QProcess::finished, process_.get(),
                     [this](int status, QProcess::ExitStatus exit) { Ended(status, exit == QProcess::CrashExit); });
    QObject::connect(process_.get(), &QProcess::errorOccurred, process_.get(), [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Report(QStringLiteral("ヘルプビューアを起動できませんでした。"));
    });
    if (owner)
        QObject::connect(owner, &QObject::destroyed, process_.get(), [this] { Close(); });
    process_->start();
}

void HelpViewer::Close()
{
    if (!process_)
        return;
    // Ended on purpose, it is not reported. SIGKILL ends it whatever it is
    // doing, at once: it holds nothing to save.
    process_->disconnect();
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished();
    }
    process_.reset();
}

void HelpViewer::Ended(int status, bool crashed)
{
    if (!crashed && status == EXIT_SUCCESS)
        return; // closed by the user
    // SIGKILL is no sign of the processor bound: SIGXCPU, which the viewer
    // never catches, ends it first. The kernel's memory killer sends it.
    if (crashed && status == SIGXCPU)
        Report(QStringLiteral("ヘルプファイル %1 の表示に時間がかかりすぎるため、ヘルプビューアを終了しました。")
                   .arg(helpFile_));
    else if (!crashed && status == HelpViewerOutOfMemory)
        Report(QStringLiteral("ヘルプファイル %1 の表示に必要なメモリが多すぎるため、ヘルプビューアを終了しました。")
                   .arg(helpFile_));
    else
        Report(QStringLiteral("ヘルプビューアが異常終了しました。ヘルプファイル %1 を表示できません。").arg(helpFile_));
}

// The report waits for the user without holding the clock: no window of its
// own is modal, so the clock ticks, rings and saves while it is shown.
void HelpViewer::Report(const QString& text)
{
    report_ = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Chronel"), text, QMessageBox::Ok);
    report_->setTextFormat(Qt::PlainText);
    report_->setWindowModality(Qt::NonModal);
    report_->show();
}
