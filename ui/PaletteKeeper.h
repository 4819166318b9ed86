#pragma once

#include <QPalette>

#include <cstddef>
#include <vector>

// One palette kept for each set of colours the windows draw with, so that
// what is cached under a palette's identity (the style's pictures) is found
// again by a widget made later with the same colours. Holds at most
// `capacity` sets; a palette of colours beyond them is drawn with as it is.
class PaletteKeeper {
public:
    explicit PaletteKeeper(std::size_t capacity = 32);

    // The kept palette of `palette`'s colours, in `palette`'s current group.
    QPalette Kept(const QPalette& palette);

private:
    std::size_t capacity_;
    std::vector<QPalette> kept_;
};
