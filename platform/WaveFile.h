#pragma once

class QIODevice;

// Whether a file is a RIFF WAVE file whose sample data is all there: a
// "fmt " chunk, then a "data" chunk whose declared length the file holds.
// A file cut short (an interrupted copy or download) is refused, rather
// than played up to the cut. Reads only chunk headers, from the start.
bool IsCompleteWave(QIODevice& file);
