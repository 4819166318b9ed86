#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QProcess;
class QWidget;

// The clock's side of the help viewer, which runs in a process of its own
// (HelpViewerProcess.h) within bounds of memory and processor time. The
// clock never waits for it: opening starts it and returns, and a viewer
// that dies or exceeds its bounds is reported in a message box that leaves
// the clock running.
class HelpViewer {
public:
    // `program` is the program started as the viewer: this one when empty.
    explicit HelpViewer(QString program = {});
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Shows the help file, or brings the viewer already showing it to the
    // front. The viewer closes when owner is destroyed.
    void Open(QWidget* owner, const QString& helpFile);
    // Ends the viewer when it runs.
    void Close();

private:
    void Start(QWidget* owner, const QString& helpFile);
    void Ended(int status, bool crashed);
    void Report(const QString& text);

    const QString program_;
    QString helpFile_;
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<QMessageBox> report_;
};
