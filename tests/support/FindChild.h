#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The child of `owner` with the object name `name`, looked up as the user interface names it; a
// test that names one that is not there fails with that name.
template <typename T> T* Child(const QObject& owner, const char* name)
{
    T* child = owner.findChild<T*>(QLatin1String(name));
    if (!child)
        throw std::runtime_error(std::string("no child named ") + name);
    return child;
}
