#pragma once

class QObject;

// Installs the toolkit's own texts and the program's in the user's language, where there are
// translations for it (the toolkit's come with the system, the program's are built in); the
// translators belong to `owner`.
void InstallTranslations(QObject* owner);
