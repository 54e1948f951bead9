#pragma once

#include <QWidget>

// The toolkit writes the X window's "start iconic" hint when it minimises a window and keeps it
// after the window manager has restored the window: the next show would map it minimised.
// Resets the hint to a normal start; elsewhere there is nothing to do.
void ClearIconicStartHint(QWidget& window);
