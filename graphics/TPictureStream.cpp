/*
 * Has the caller's callback price the opened file, then reserves that much from the budget, so an
 * exception on the way leaves nothing reserved.
 */
#include "graphics/TPictureStream.h"

#include <QCoreApplication>

TPictureStream::TPictureStream(const std::string& path, TDecodeBudget& budget, const TCostOf& costOf)
    : FFile(path)
{
    if (FFile.Size() == 0)
        throw std::runtime_error(
            QCoreApplication::translate("TPictureFile", "The file is empty").toStdString());
    const TPictureFile::TCost cost = costOf(FFile);
    if (!budget.Fits(cost.Bytes))
        throw TPictureFile::TooLarge(cost.Size);
    FHeld = budget.Reserve(cost.Bytes);
}
