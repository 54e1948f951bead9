/*
 * Nothing to clear here; the empty body keeps callers platform-neutral.
 */
#include "ui/IconicStartHint.h"

void ClearIconicStartHint(QWidget& /*window*/) {}
