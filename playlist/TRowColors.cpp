#include "playlist/TRowColors.h"

#include "ui/TextContrast.h"

#include <QPalette>

namespace {

const QColor TitleFontColor(0, 0, 128);      // navy
const QColor DetailFontColor(128, 128, 128); // grey

} // namespace

TRowColors TRowColors::Of(const QPalette& palette, bool selected)
{
    if (selected)
    {
        // Highlight colours of some styles pair white text with a mid blue that reads poorly:
        // the fill deepens until the highlight text stands out, keeping its hue.
        const QColor text = palette.color(QPalette::HighlightedText);
        return {ReadableColor(palette.color(QPalette::Highlight), text), text, text, text};
    }
    const QColor base = palette.color(QPalette::Base);
    return {base, palette.color(QPalette::WindowText), ReadableColor(TitleFontColor, base),
            ReadableColor(DetailFontColor, base)};
}
