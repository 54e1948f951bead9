#pragma once

#include "settings/TSettings.h"

#include <QComboBox>

class TDialogs;

// The background colour box: a custom entry that opens the colour dialog, then the 20 named
// colours with swatches. A colour that is not in the list is held by the custom entry.
class TColorBox : public QComboBox
{
    Q_OBJECT

public:
    TColorBox(TDialogs& dialogs, QWidget* parent);

    void SetSelected(TColor color);
    TColor Selected() const;

    static constexpr int NamedColorCount = 20;

private:
    void EntryActivated(int index);
    void SetCustomColor(TColor color);

    TDialogs& FDialogs;
};
