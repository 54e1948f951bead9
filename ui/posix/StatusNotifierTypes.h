#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The values a StatusNotifierItem and its exported menu put on the bus, in the D-Bus shapes the
// hosts read (org.kde.StatusNotifierItem, com.canonical.dbusmenu).

// One size of an icon: width, height and ARGB32 pixels in network byte order, (iiay).
struct TSniPixmap
{
    int Width = 0;
    int Height = 0;
    QByteArray Argb;
};
using TSniPixmaps = QList<TSniPixmap>;

// The tooltip: icon name, icon pixmaps, title and text, (sa(iiay)ss).
struct TSniToolTip
{
    QString IconName;
    TSniPixmaps Icon;
    QString Title;
    QString Text;
};

// One menu entry with its properties and, as variants, its children: (ia{sv}av).
struct TDBusMenuLayout
{
    int Id = 0;
    QVariantMap Properties;
    QList<TDBusMenuLayout> Children;
};

// One entry's properties alone, (ia{sv}).
struct TDBusMenuItem
{
    int Id = 0;
    QVariantMap Properties;
};
using TDBusMenuItems = QList<TDBusMenuItem>;

// One event a host reports in a group: entry, event name, data and time, (isvu).
struct TDBusMenuEvent
{
    int Id = 0;
    QString EventId;
    QDBusVariant Data;
    uint Timestamp = 0;
};
using TDBusMenuEvents = QList<TDBusMenuEvent>;

Q_DECLARE_METATYPE(TSniPixmap)
Q_DECLARE_METATYPE(TSniToolTip)
Q_DECLARE_METATYPE(TDBusMenuLayout)
Q_DECLARE_METATYPE(TDBusMenuItem)
Q_DECLARE_METATYPE(TDBusMenuEvent)

QDBusArgument& operator<<(QDBusArgument& argument, const TSniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, TSniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const TSniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, TSniToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuEvent& event);

// Makes the types above known to the bus layer; safe to call more than once.
void RegisterStatusNotifierTypes();
