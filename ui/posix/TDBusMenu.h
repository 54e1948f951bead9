#pragma once

#include "ui/posix/StatusNotifierTypes.h"

#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QAction>
#include <QMenu>

// A menu of the program's as a StatusNotifierItem host reads it over the session bus
// (com.canonical.dbusmenu): the host draws the entries itself and reports a chosen one back,
// which then triggers its action from the main loop. Any change of the menu's actions makes
// the hosts read the layout anew.
class TDBusMenu : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit TDBusMenu(QObject* parent = nullptr);

    void SetMenu(QMenu* menu);
    QMenu* Menu() const { return FMenu; }

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // An action's text as the protocol writes labels: "_" before the access key.
    static QString LabelOf(const QString& text);

public Q_SLOTS:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                TDBusMenuLayout& layout);
    Q_SCRIPTABLE TDBusMenuItems GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString& name);
    Q_SCRIPTABLE void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    Q_SCRIPTABLE QList<int> EventGroup(const TDBusMenuEvents& events);
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);
    Q_SCRIPTABLE void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int IdOf(QAction* action);
    QMenu* MenuOf(int id) const;
    QVariantMap PropertiesOf(int id, const QStringList& names) const;
    TDBusMenuLayout LayoutOf(int id, int depth, const QStringList& names);
    void Watch(QMenu* menu);
    void Changed();

    QPointer<QMenu> FMenu;
    QHash<QAction*, int> FIds;
    QHash<int, QPointer<QAction>> FActions;
    int FNextId = 1;
    uint FRevision = 1;
    bool FChangePending = false;
};
