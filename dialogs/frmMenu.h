#pragma once

#include <QPoint>
#include <QWidget>

struct ChronelContext;
class frmChronel;

// How PlaceDialog keeps a dialog on the screen when it would pass the bottom.
enum class Placement {
    flip, // stand directly above the clock
    pull, // pull up until the bottom edge is 100 twips above the screen's bottom
};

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
