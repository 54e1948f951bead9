#pragma once

#include <QString>

// What one of the window's file dialogs shows; the options follow from the dialog's kind
// (several files to open, one existing file to open, a file to save with overwrite prompt).
struct TFileDialogInfo
{
    QString Title;  // empty: the toolkit's own
    QString Filter; // "Name (*.x)", several separated by ";;"
};
