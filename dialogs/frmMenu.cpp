/*
 * Builds the popup menu and runs the command picked from it. A hash pairs each command's action
 * with its handler, and PopupMENU looks up the action that exec returns. Four handlers build a
 * dialog on the stack, which ShowPlaced positions and runs modally, so PopupMENU returns only
 * after that dialog has closed. The other two open no dialog: help goes to the platform, and the
 * end command leaves its outcome in the shared appState.
 */
#include "dialogs/frmMenu.h"

#include "dialogs/OuterFrame.h"
#include "dialogs/frmAlarm.h"
#include "dialogs/frmConfig.h"
#include "dialogs/frmSet.h"
#include "dialogs/frmVersion.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/ClockMonitor.h"
#include "ui/ClockWindow.h"
#include "ui/Twips.h"

#include <QDialog>
#include <QMenu>

frmMenu::frmMenu(ChronelContext& context, ClockWindow& clock)
    : MENU(new QMenu(QStringLiteral("MENU"), this)), context_(context), clock_(clock)
{
    setWindowTitle(QStringLiteral("MENU"));
    setWindowFlag(Qt::FramelessWindowHint);
    setGeometry(Twips(context_.platform).Rect(1080, 3210, 1800, 135));

    // The handler is not connected to the action's signal, so it runs only through PopupMENU's
    // lookup. Separators bypass this helper and have no entry.
    const auto command = [this](const QString& caption, void (frmMenu::*handler)()) {
        QAction* action = MENU->addAction(caption);
        commands_.insert(action, handler);
        return action;
    };
    M_CONFIG = command(QStringLiteral("機能設定"), &frmMenu::M_CONFIG_Click);
    M_ADJUST = command(QStringLiteral("時計合わせ"), &frmMenu::M_ADJUST_Click);
    M_ALARM = command(QStringLiteral("アラーム"), &frmMenu::M_ALARM_Click);
    S1 = MENU->addSeparator();
    M_VERSION = command(QStringLiteral("バージョン"), &frmMenu::M_VERSION_Click);
    M_HELP = command(QStringLiteral("ヘルプ"), &frmMenu::M_HELP_Click);
    S2 = MENU->addSeparator();
    M_END = command(QStringLiteral("終了"), &frmMenu::M_END_Click);
}

void frmMenu::PopupMENU(const QPoint& globalPos)
{
    // The command runs after the menu has gone, so that its modal dialog does
    // not run inside the menu's own event loop.
    const auto chosen = commands_.constFind(MENU->exec(globalPos));
    // Dismissing the menu yields a null action, which has no entry, so nothing runs and MenuResult
    // keeps its value.
    if (chosen != commands_.constEnd())
        (this->*chosen.value())();
}

void frmMenu::PlaceDialog(QDialog& dialog, Placement placement)
{
    Platform& platform = context_.platform;
    const QSizeF size = OuterSize(platform, dialog);
    // Screen and dialog position are in twips, so the other measures must be too.
    PlacementGeometry geometry;
    geometry.clockTop = clock_.WindowTop();
    geometry.clockHeight = clock_.WindowHeight();
    geometry.anchorX = context_.appState.MenuAnchorX;
    geometry.dialogWidth = size.width();
    geometry.dialogHeight = size.height();
    geometry.screen = ClockMonitor(context_);
    MoveOuterCorner(platform, dialog, DialogPosition(placement, geometry));
}

void frmMenu::ShowPlaced(QDialog& dialog, Placement placement)
{
    // Must come before exec, which shows the dialog.
    PlaceDialog(dialog, placement);
    dialog.exec();
}

void frmMenu::M_CONFIG_Click()
{
    // The settings dialog sets the arrow back at the end of its load.
    context_.platform.SetMousePointer(MousePointer::Hourglass);
    frmConfig dialog(context_, clock_.ClockLabel(), clock_.ShadowLabel());
    ShowPlaced(dialog, Placement::Pull);
}

void frmMenu::M_ADJUST_Click()
{
    frmSet dialog(context_);
    ShowPlaced(dialog, Placement::Flip);
}

void frmMenu::M_ALARM_Click()
{
    frmAlarm dialog(context_);
    ShowPlaced(dialog, Placement::Pull);
}

void frmMenu::M_VERSION_Click()
{
    frmVersion dialog(context_);
    ShowPlaced(dialog, Placement::Flip);
}

void frmMenu::M_HELP_Click()
{
    context_.platform.WinHelp(this, context_.appState.HelpFilePath, HelpCommand::Contents);
}

void frmMenu::M_END_Click()
{
    // Closes nothing itself; PopupMENU's caller must read this after the call returns.
    context_.appState.MenuResult = MenuOutcome::EndProgram;
}
