#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

// Paths are 8-bit strings below the toolkit (the bytes the file system holds); these cross the
// boundary through the toolkit's file-name encoding, both ways.
inline QString DecodePath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string EncodePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
