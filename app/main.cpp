#include <QApplication>
#include <QLabel>

// Placeholder until the main window lands.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane Wallpaper Changer"));
    QLabel label(QStringLiteral("Orvane Wallpaper Changer"));
    label.resize(714, 478);
    label.show();
    return QApplication::exec();
}
