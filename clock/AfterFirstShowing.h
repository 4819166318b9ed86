#pragma once

#include <functional>

class QWidget;

// Runs `then` once, when the window shown just before has been put on the
// screen: after the toolkit has painted its first exposure. A desktop that
// shows none of it (a window below the others can be covered whole, and an
// X server exposes nothing of it then) keeps it waiting at most
// LatestFirstShowingMs. Nothing runs once the window is gone.
void AfterFirstShowing(QWidget& window, std::function<void()> then);

inline constexpr int LatestFirstShowingMs = 1000;
