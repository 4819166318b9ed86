#pragma once

#include "platform/HelpPictures.h"

#include <QString>
#include <QTextBrowser>

// The help viewer's window: one help page. It follows links within the help
// file's folder only and runs nothing. Every resource a page names, whatever
// asks for it, is answered from regular files inside that folder alone;
// anything else, or a picture that does not decode, draws as nothing.
class HelpWindow final : public QTextBrowser {
public:
    explicit HelpWindow(const QString& helpFile);

    // Every request is answered, also a refused one: to an empty answer Qt
    // replies by reading the URL itself, wherever it points.
    QVariant loadResource(int type, const QUrl& name) override;

    // Shows the window again where the user left it, in front.
    void Raise();

private:
    void Show(const QString& path);
    void Follow(const QUrl& link);
    QString LocalPath(const QUrl& url) const;

    const QString folder_;
    QString file_;
    HelpPictures pictures_;
    HelpPictureDrawing drawing_;
};
