#pragma once

class QApplication;

// One look and one language for every window of the program, the toolkit's
// own message boxes and colour dialog included: the design faces rendered
// through installed fonts, "ＭＳ ゴシック" 12 pt wherever a window names no
// other font, dialog buttons without icons (the program's own buttons have
// none), drop-down lists of a bounded height, and Qt's texts in Japanese
// whatever the locale, since the whole interface is Japanese. Run once,
// before the first window is created.
void InstallInterfaceLook(QApplication& app);
