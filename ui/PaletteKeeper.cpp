/*
 * Swaps a palette for a copy of the first equal one seen, found by linear search.
 */
#include "ui/PaletteKeeper.h"

#include <algorithm>

PaletteKeeper::PaletteKeeper(std::size_t capacity) : capacity_(capacity) {}

QPalette PaletteKeeper::Kept(const QPalette& palette)
{
    auto kept = std::find(kept_.begin(), kept_.end(), palette);
    if (kept == kept_.end()) {
        if (kept_.size() == capacity_)
            return palette;
        kept = kept_.insert(kept_.end(), palette);
    }
    QPalette lent = *kept;
    // Equality ignores the current group, so the match may carry another.
    lent.setCurrentColorGroup(palette.currentColorGroup());
    return lent;
}
