#pragma once

#include <QtGlobal>

class QWidget;

// The colour dialog: `color` (0x00BBGGRR) preset; cancelled returns it unchanged.
quint32 ChooseColor(QWidget* parent, quint32 color);
