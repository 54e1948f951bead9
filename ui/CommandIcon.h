#pragma once

#include <QIcon>

// The picture of one command (":/actions/<name>"), for menus and the tool bar.
QIcon CommandIcon(const char* name);
