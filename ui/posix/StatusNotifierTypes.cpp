/*
 * Writes the tray icon's and menu's values to D-Bus messages and reads them back. Each type has a
 * pair of operators that must handle the same fields in the same order, since that order is the
 * wire signature. RegisterStatusNotifierTypes hands the pairs to QtDBus and has to run before such
 * values are sent or received.
 */
#include "ui/posix/StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <QDBusVariant>

QDBusArgument& operator<<(QDBusArgument& argument, const TSniPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.Width << pixmap.Height << pixmap.Argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TSniPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.Width >> pixmap.Height >> pixmap.Argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TSniToolTip& tip)
{
    argument.beginStructure();
    argument << tip.IconName << tip.Icon << tip.Title << tip.Text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TSniToolTip& tip)
{
    argument.beginStructure();
    argument >> tip.IconName >> tip.Icon >> tip.Title >> tip.Text;
    argument.endStructure();
    return argument;
}

// Recurses through the children: a root with two plain entries becomes one structure whose array
// holds two variants, each wrapping a structure with an empty array of its own.
QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout)
{
    argument.beginStructure();
    argument << layout.Id << layout.Properties;
    // The element type is named up front so that an entry without children still writes a
    // correctly typed empty array.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    // D-Bus signatures cannot be recursive, so a child travels inside a variant, which carries its
    // own signature.
    for (const TDBusMenuLayout& child : layout.Children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuLayout& layout)
{
    argument.beginStructure();
    argument >> layout.Id >> layout.Properties;
    // Children are appended below, so entries left from an earlier use of the layout have to go
    // first.
    layout.Children.clear();
    argument.beginArray();
    while (!argument.atEnd())
    {
        QDBusVariant child;
        argument >> child;
        // The variant holds the child's structure still in wire form; the cast runs this operator
        // again on it, one level deeper.
        layout.Children.append(qdbus_cast<TDBusMenuLayout>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItem& item)
{
    argument.beginStructure();
    argument << item.Id << item.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItem& item)
{
    argument.beginStructure();
    argument >> item.Id >> item.Properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuEvent& event)
{
    argument.beginStructure();
    // Data is a QDBusVariant, so it is written as a variant whatever type the event carries.
    argument << event.Id << event.EventId << event.Data << event.Timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuEvent& event)
{
    argument.beginStructure();
    argument >> event.Id >> event.EventId >> event.Data >> event.Timestamp;
    argument.endStructure();
    return argument;
}

void RegisterStatusNotifierTypes()
{
    // The lists go by their short names in the exported signatures.
    qRegisterMetaType<TSniPixmaps>("TSniPixmaps");
    qRegisterMetaType<TDBusMenuItems>("TDBusMenuItems");
    qRegisterMetaType<TDBusMenuEvents>("TDBusMenuEvents");
    // Registers both streaming operators of the type; the element types and their lists each need
    // an entry of their own.
    qDBusRegisterMetaType<TSniPixmap>();
    qDBusRegisterMetaType<TSniPixmaps>();
    qDBusRegisterMetaType<TSniToolTip>();
    qDBusRegisterMetaType<TDBusMenuLayout>();
    qDBusRegisterMetaType<TDBusMenuItem>();
    qDBusRegisterMetaType<TDBusMenuItems>();
    qDBusRegisterMetaType<TDBusMenuEvent>();
    qDBusRegisterMetaType<TDBusMenuEvents>();
}
