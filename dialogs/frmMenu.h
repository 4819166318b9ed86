#pragma once

#include "dialogs/DialogPlacement.h"

#include <QPoint>
#include <QWidget>

struct ChronelContext;
class frmChronel;

// The hidden window that owns the popup menu MENU and the help viewer.
class frmMenu : public QWidget {
    Q_OBJECT

public:
    frmMenu(ChronelContext& context, frmChronel& clock);

    // Pops up MENU at globalPos (pixels). Returns when the menu has closed and
    // the chosen command has finished, including its modal dialog;
    // AppState.MenuResult then holds the outcome.
    void PopupMENU(const QPoint& globalPos);
};
