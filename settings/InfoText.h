#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TDialogs;

// Help texts are carried in the program as resources ":/<type>/<name>" (8-bit text).

// Replaces `lines` with the lines of the named resource; raises std::runtime_error when the
// program carries no such resource.
void LoadResourceLines(const QString& name, const QString& resourceType, QStringList& lines);

// Shows the resource's lines in a text window centred on `owner`, or `errorText` in an error box
// when there is no such resource or it has no lines.
void ShowResourceText(TDialogs& dialogs, QWidget* owner, const QString& name, const QString& resourceType,
                      const QString& title, const QString& errorText);
