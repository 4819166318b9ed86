#pragma once

#include <QString>

#include <memory>

class QWidget;
class HelpWindow;

// The built-in viewer of the help file: one window showing the help page. It
// follows links within the help file's folder only and runs nothing.
class HelpViewer {
public:
    HelpViewer();
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Shows the help file, or raises the viewer already showing it. The
    // viewer closes when owner is destroyed.
    void Open(QWidget* owner, const QString& helpFile);
    // Closes the viewer when it is open.
    void Close();

private:
    std::unique_ptr<HelpWindow> window_;
};
