#pragma once

class ClockFaceLabel;
struct Settings;

// Gives one of the clock's labels (the text or its shadow) the settings'
// face, size in whole points, bold and italic, and `color` (0x00BBGGRR held
// as a double) as its text colour. The clock applies it at start-up and the
// settings dialog on OK, so both show the same font for the same settings.
void StyleClockLabel(ClockFaceLabel& label, const Settings& settings, double color);
