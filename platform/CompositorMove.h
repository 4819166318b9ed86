#pragma once

class QWidget;

// Native Wayland windows, which the compositor alone places.

// Whether the program's windows are native Wayland ones.
bool CompositorPlacesWindows();

// Has the compositor move `window` along with the pointer whose button is
// held now.
void StartCompositorMove(QWidget& window);
