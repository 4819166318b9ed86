#pragma once

#include "dialogs/DialogPlacement.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

class QAction;
class QDialog;
class QMenu;
class ClockWindow;
struct ChronelContext;

// The hidden window that owns the popup menu MENU and the help viewer. It is
// never shown.
class frmMenu : public QWidget {
    Q_OBJECT

public:
    frmMenu(ChronelContext& context, ClockWindow& clock);

    // Pops up MENU at globalPos (pixels). Returns when the menu has closed and
    // the chosen command has finished, including its modal dialog;
    // AppState.MenuResult then holds the outcome.
    void PopupMENU(const QPoint& globalPos);

    // Moves a created, not yet shown dialog under the clock at
    // AppState.MenuAnchorX, kept on the screen by the given rule.
    void PlaceDialog(QDialog& dialog, Placement placement);

    QMenu* MENU;
    QAction* M_CONFIG;
    QAction* M_ADJUST;
    QAction* M_ALARM;
    QAction* S1;
    QAction* M_VERSION;
    QAction* M_HELP;
    QAction* S2;
    QAction* M_END;

private:
    void M_CONFIG_Click();
    void M_ADJUST_Click();
    void M_ALARM_Click();
    void M_VERSION_Click();
    void M_HELP_Click();
    void M_END_Click();

    // Places a created dialog and shows it modally; returns when it has
    // closed. The dialog belongs to the caller and must not delete itself.
    void ShowPlaced(QDialog& dialog, Placement placement);

    ChronelContext& context_;
    ClockWindow& clock_;
    QHash<QAction*, void (frmMenu::*)()> commands_;
};
