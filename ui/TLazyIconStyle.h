#pragma once

#include <QProxyStyle>

// The application's style, with the icons of the tool bars' and menu bars' extension buttons made
// when they are first drawn (only when a bar overflows). Every such bar asks for its icon when it
// is made, and the toolkit's own style reads those pictures with a reader that loads every image
// plugin and its codec libraries first: memory and start-up time the window never uses.
class TLazyIconStyle final : public QProxyStyle
{
public:
    explicit TLazyIconStyle(QStyle* style);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override;
};
