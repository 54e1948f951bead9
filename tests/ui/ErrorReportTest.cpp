/*
 * Follows an error from its text to the error box. ErrorReportText finishes the sentence,
 * RunGuarded catches what a callable throws, and the application object catches what escapes an
 * event handler. Scripted dialogs take the place of the box, so each report can be read from
 * Messages.
 */
#include "ui/ErrorReport.h"

#include "app/TApplication.h"
#include "tests/support/TScriptedDialogs.h"

#include <QEvent>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ErrorReport, FullStopAddedOnlyAfterCharactersBeyondIt)
{
    // The last character is compared with the full stop, 0x2E. "/" (0x2F) and "?" (0x3F) lie
    // beyond it and get one; "!" (0x21), ")" (0x29) and "," (0x2C) lie below it and do not.
    const std::pair<const char*, const char*> cases[] = {
        {"Boom", "Boom."},  {"Disk full 3", "Disk full 3."}, {"Done.", "Done."}, {"Why?", "Why?."},
        {"Stop!", "Stop!"}, {"(see above)", "(see above)"},  {"a, b,", "a, b,"}, {"path /", "path /."},
        {"", ""},           {"caf\xC3\xA9", "caf\xC3\xA9."},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(ErrorReportText(QString::fromUtf8(message)), QString::fromUtf8(shown)) << message;
}

TEST(ErrorReport, GuardReportsEscapingErrorsInTheErrorBoxAndReturns)
{
    TScriptedDialogs dialogs;
    bool after = false;
    RunGuarded(dialogs, nullptr, [] { throw std::runtime_error("Cannot write file"); });
    // A thrown value that is no std::exception has no message of its own, but the box must still
    // show some text.
    RunGuarded(dialogs, nullptr, [] { throw 42; });
    RunGuarded(dialogs, nullptr, [&] { after = true; });

    ASSERT_EQ(dialogs.Messages.size(), 2U);
    const auto& box = dialogs.Messages[0];
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_TRUE(box.Title.isEmpty()); // the application title
    EXPECT_EQ(box.Text, QStringLiteral("Cannot write file."));
    EXPECT_EQ(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(dialogs.Messages[1].Text.isEmpty());
    EXPECT_TRUE(after);
}

} // namespace

namespace {

// Throws for QEvent::User alone; other events take the normal path.
class TThrowingObject : public QObject
{
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Handler without a guard");
        return QObject::event(e);
    }
};

} // namespace

// The application's last guard: an error escaping any event handler reaches the error box and the
// event loop goes on.
TEST(ErrorReport, ApplicationReportsErrorsEscapingAnyHandler)
{
    // The cast relies on the test program's main having created a TApplication as the one
    // application object.
    auto* app = static_cast<TApplication*>(QCoreApplication::instance());
    TScriptedDialogs dialogs;
    app->SetErrorReport(&dialogs, nullptr);
    TThrowingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers at once and leaves the event with the caller, so it may live on the
    // stack. postEvent takes ownership, hence new, and delivers only in processEvents.
    QCoreApplication::sendEvent(&object, &event);
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The application outlives this test, so it must let go of the local dialogs.
    app->SetErrorReport(nullptr, nullptr);
    ASSERT_EQ(dialogs.Messages.size(), 2U);
    EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Handler without a guard."));
}
