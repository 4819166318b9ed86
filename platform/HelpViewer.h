#pragma once

#include <QPointer>
#include <QString>

class QWidget;

// The built-in viewer of the help file.
class HelpViewer {
public:
    HelpViewer() = default;
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // Shows the help file, or raises the viewer already showing it.
    void Open(QWidget* owner, const QString& helpFile);
    // Closes the viewer when it is open.
    void Close();
};
