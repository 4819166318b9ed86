#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The help viewer runs in a process of its own, this program started anew
// with an argument of its own, so that nothing a help page does (a layout
// that takes minutes, pictures that take gigabytes, a file that blocks)
// reaches the clock. The clock keeps the viewer's standard input: a line
// there asks it to come to the front, and its end ends the viewer.

// The internal argument, followed by the help file.
inline constexpr char HelpViewerArgument[] = "--help-viewer";

// The viewer's exit status when it ran out of memory.
constexpr int HelpViewerOutOfMemory = 3;

// The help file, when the program was started as the help viewer.
std::optional<QString> HelpViewerFile(const QStringList& arguments);

// Runs the viewer for `helpFile` in the running QApplication until its
// window is closed, or until the clock ends it. Returns the exit status.
int RunHelpViewer(const QString& helpFile);
