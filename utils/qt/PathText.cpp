/*
 * Restores the file system's bytes for a toolkit path, resolving it left to right so that the
 * parts already found name the folder searched for the next.
 */
#include "utils/qt/PathText.h"

#include "utils/FileRoutines.h"

std::string ToolkitPathBytes(const QString& toolkitPath)
{
    const QString path = QDir::toNativeSeparators(toolkitPath);
    const std::string plain = EncodePath(path);
    if (!path.contains(QChar::ReplacementCharacter) || PathExists(plain))
        return plain;
    const QChar separator = QLatin1Char(PathSeparator());
    const QStringList parts = path.split(separator);
    std::string bytes;
    for (qsizetype k = 0; k < parts.size(); ++k)
    {
        std::string part = EncodePath(parts[k]);
        // With no match the part keeps its encoded U+FFFD. In "/a" part 0 is empty, so part 1 is
        // looked up in the root.
        if (parts[k].contains(QChar::ReplacementCharacter))
            for (const std::string& name :
                 FolderEntryNames(bytes.empty() && k > 0 ? std::string(1, PathSeparator()) : bytes))
                if (DecodePath(name) == parts[k])
                {
                    part = name;
                    break;
                }
        if (k > 0)
            bytes += PathSeparator();
        bytes += part;
    }
    return bytes;
}
