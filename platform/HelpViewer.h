#pragma once

#include <QString>

#include <memory>

class QWidget;
class HelpWindow;

// The help file as the viewer shows it: its page, or why it cannot be shown.
struct HelpFileText {
    bool readable = false;
    QString html;    // the page, when readable
    QString problem; // a message for the user, when not
};

// A help page is a few dozen kilobytes; anything far larger is no help page
// and is not read, so a wrong file cannot stall the clock. Each picture and
// style sheet the page names is held to the same bound.
constexpr qint64 HelpFileLimit = 4 * 1024 * 1024; // bytes

// Reads a help page (HTML in UTF-8). A missing, unreadable, special, too
// large or binary file gives a Japanese message that says which.
HelpFileText ReadHelpFile(const QString& path);

// Whether `path` lies inside `folder`, after symbolic links are followed.
bool LiesInside(const QString& path, const QString& folder);

// The built-in viewer of the help file: one window showing the help page. It
// follows links within the help file's folder only and runs nothing. Pictures
// and style sheets come from regular files inside that folder alone; any
// other one the page names, or a picture that does not decode, draws as
// nothing.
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
