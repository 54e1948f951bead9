#pragma once

#include <QAccessibleWidget>

// What a screen reader sees of a label made a link by TKeyboardLink: a link named by its text,
// with a press action that opens it.
class TLinkAccessible : public QAccessibleWidget
{
public:
    explicit TLinkAccessible(QWidget* label);

    // Lets the toolkit make these for such labels; once per process is enough.
    static void Install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};
