/*
 * Stands in for the operating system in tests by recording requests and giving prepared answers.
 * Calls with an outside effect append a line to one shared log, so a test can compare their order,
 * while queries return public fields the test may change at any time. Hooks run inside some calls
 * to imitate events arriving meanwhile. The callbacks the program registers are only stored, the
 * latest replacing the one before, and run when the test invokes them.
 */
#include "tests/support/FakePlatform.h"

#include <QImage>
#include <QWidget>

FakePlatform::FakePlatform() : now(QDate(1997, 7, 7), QTime(13, 5, 9)) {}

void FakePlatform::SetNow(const QDateTime& value)
{
    now = value;
}

void FakePlatform::PlaySoundFile(const QString& path)
{
    calls << QStringLiteral("PlaySoundFile ") + path;
}

void FakePlatform::Beep()
{
    calls << QStringLiteral("Beep");
}

void FakePlatform::WinHelp(QWidget*, const QString& file, HelpCommand command)
{
    calls << QStringLiteral("WinHelp %1 %2").arg(static_cast<int>(command)).arg(file);
}

void FakePlatform::ExitWindows(ExitRequest request, std::function<bool()> confirm)
{
    // With a session manager the confirmation is not run at all; without one it must be callable,
    // and a refusal leaves nothing in the log.
    if (!sessionManager && !confirm())
        return;
    calls << QStringLiteral("ExitWindows %1").arg(static_cast<int>(request));
}

bool FakePlatform::DesktopComposited()
{
    return composited;
}

void FakePlatform::OnDesktopChange(std::function<void()> changed)
{
    desktopChange = std::move(changed);
}

namespace {

class LoggedPicture final : public KeptPicture {
public:
    LoggedPicture(FakePlatform& platform, const QImage& image) : platform_(platform), image_(image) {}
    void Show(const QPoint& at) override
    {
        platform_.pictureShows
            << QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(image_.width()).arg(image_.height());
        platform_.picturesShown.append({at, image_});
    }

private:
    // A reference, so a kept picture must not be shown once the platform that made it is gone.
    FakePlatform& platform_;
    QImage image_;
};

} // namespace

std::unique_ptr<KeptPicture> FakePlatform::KeepPicture(QWidget&, const QImage& image)
{
    // Null tells the caller that no picture is kept, and the counters stay as they are.
    if (!keepsPictures)
        return nullptr;
    ++picturesKept;
    // Widened first so that the product is computed in 64 bits; a 1024x768 picture adds 786432.
    pixelsKept += qint64(image.width()) * image.height();
    return std::make_unique<LoggedPicture>(*this, image);
}

void FakePlatform::SendShownPictures()
{
    // A running total, not the size of this batch: two pictures shown and sent, then three more,
    // give 5 with sends at 2. A send with nothing new still counts.
    picturesSent = pictureShows.size();
    ++sends;
}

QPixmap FakePlatform::CopyDesktop(const QRect& pixels, QWidget&)
{
    calls << QStringLiteral("CopyDesktop %1,%2 %3x%4").arg(pixels.x()).arg(pixels.y()).arg(pixels.width()).arg(pixels.height());
    desktopCopies << pixels;
    // Runs after the logging and before the picture is read, so the hook sees this request in the
    // log and can still replace what is returned.
    if (onCopyDesktop)
        onCopyDesktop();
    return desktop;
}

MessageBoxResult FakePlatform::MessageBox(QWidget*, const QString& text, MessageBoxStyle style, const QString& title)
{
    calls << QStringLiteral("MessageBox %1 [%2] %3").arg(text).arg(static_cast<int>(style)).arg(title);
    if (whileMessageBoxOpen)
        whileMessageBoxOpen();
    // The answer is taken after the hook has run, so the hook may still queue the one for this
    // very box.
    return messageBoxAnswers.isEmpty() ? MessageBoxResult::Ok : messageBoxAnswers.takeFirst();
}

void FakePlatform::ShowNotice(QWidget*, const QString& text)
{
    calls << QStringLiteral("ShowNotice %1").arg(text);
}

QDateTime FakePlatform::Now()
{
    // With now at A and laterNows holding B and C, three calls return A, B and C, and further
    // calls repeat C.
    const QDateTime read = now;
    if (!laterNows.isEmpty())
        now = laterNows.takeFirst();
    return read;
}

void FakePlatform::SetTime(const QString& timeText, std::function<void(SetClockResult)> answered)
{
    SetClock(QStringLiteral("SetTime ") + timeText, setTimeResult, std::move(answered));
}

void FakePlatform::SetDate(const QString& dateText, std::function<void(SetClockResult)> answered)
{
    SetClock(QStringLiteral("SetDate ") + dateText, setDateResult, std::move(answered));
}

void FakePlatform::SetClock(const QString& call, SetClockResult result, std::function<void(SetClockResult)> answered)
{
    calls << call;
    if (whileSettingClock)
        whileSettingClock();
    // The result was copied when the call was made, so changing setTimeResult or setDateResult
    // later, even from the hook, does not alter this answer. Running a held entry does not take it
    // off the list.
    if (holdClockAnswers)
        heldClockAnswers << [result, answered = std::move(answered)] { answered(result); };
    else
        answered(result);
}

QList<QRect> FakePlatform::ScreenAreas()
{
    return screenAreas;
}

QList<QRect> FakePlatform::WorkAreas()
{
    // Only an unset value falls back to the screens; a list that is set but empty is returned
    // empty.
    return workAreas.value_or(screenAreas);
}

double FakePlatform::TwipsPerPixelX()
{
    return twipsPerPixelX;
}

double FakePlatform::TwipsPerPixelY()
{
    return twipsPerPixelY;
}

QStringList FakePlatform::ScreenFonts()
{
    return fonts;
}

void FakePlatform::SetMousePointer(MousePointer pointer)
{
    calls << QStringLiteral("SetMousePointer %1").arg(static_cast<int>(pointer));
}

void FakePlatform::KeepOnDesktop(QWidget&)
{
    ++desktopKeeps;
}

QPoint FakePlatform::WindowPosition(const QWidget& window)
{
    return window.pos();
}

bool FakePlatform::WindowSystemPlacesWindows()
{
    return windowSystemPlaces;
}

void FakePlatform::MoveWithPointer(QWidget&)
{
    calls << QStringLiteral("MoveWithPointer");
}

void FakePlatform::MoveWindow(QWidget& window, const QPoint& corner)
{
    window.move(corner);
}

bool FakePlatform::PressKeepsPointer(const QWidget&)
{
    return pressKeepsPointer;
}

QMargins FakePlatform::WindowFrame(const QWidget& dialog)
{
    // Equal minimum and maximum sizes mean the dialog cannot be resized, so it gets the plain
    // frame even when resizableFrame is set.
    if (resizableFrame && dialog.minimumSize() != dialog.maximumSize())
        return *resizableFrame;
    return windowFrame;
}

bool FakePlatform::PreviousInstance()
{
    return previousInstance;
}

QString FakePlatform::CurrentDirectory()
{
    return currentDirectory;
}

SettingsBackend& FakePlatform::Store()
{
    return store;
}

quint32 FakePlatform::ShowColor(QWidget*, quint32 color)
{
    calls << QStringLiteral("ShowColor %1").arg(color);
    // Cancelling gives back the colour passed in, so the caller sees no change.
    return colorDialogAnswer.value_or(color);
}

QList<Volume> FakePlatform::Volumes()
{
    return volumes;
}

bool FakePlatform::VolumeReady(const QString& rootPath)
{
    return !unreadyVolumes.contains(rootPath);
}

void FakePlatform::OnResume(std::function<void()> resumed)
{
    resume = std::move(resumed);
}

void FakePlatform::OnClockSet(std::function<void()> set)
{
    clockSet = std::move(set);
}

void FakePlatform::OnSessionEnd(std::function<void()> closing)
{
    sessionEnd = std::move(closing);
}
