#pragma once

#include <QByteArray>
#include <QString>

// The help file as the viewer shows it: its page, or why it cannot be shown.
struct HelpFileText {
    bool readable = false;
    QString html;    // the page, when readable
    QString problem; // a message for the user, when not
};

// A help page is a few dozen kilobytes; anything far larger is no help page
// and is not read. Each picture and style sheet the page names is held to
// the same bound.
constexpr qint64 HelpFileLimit = 4 * 1024 * 1024; // bytes

// Reads a help page (HTML in UTF-8). A missing, unreadable, special, too
// large or binary file gives a Japanese message that says which.
HelpFileText ReadHelpFile(const QString& path);

// Whether `path` lies inside `folder`, after symbolic links are followed.
bool LiesInside(const QString& path, const QString& folder);

// The bytes of a regular file of at most HelpFileLimit bytes that lies
// inside `folder`; nothing for any other file.
QByteArray ReadFolderFile(const QString& path, const QString& folder);
