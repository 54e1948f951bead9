#pragma once

#include <QColor>

class QPalette;

// The colours of a playlist row. On a light list the designed ones (navy file name, grey details
// on the window colour); on any other palette the same roles, kept readable on the list's own
// background. Selected rows take the palette's highlight pair.
struct TRowColors
{
    QColor Fill;
    QColor Frame;
    QColor Title;
    QColor Detail;

    static TRowColors Of(const QPalette& palette, bool selected);
};
