#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;

// Alt with an access key that several menus of the bar share opens the first of them, and each
// press again the next, in the bar's order, round to the first: every menu stays reachable from
// the keyboard. A press again may come while a menu is open, or after Alt alone has closed it.
// Access keys of one menu alone are left to Qt.
class TMenuAccessKeys : public QObject {
public:
    // Watches the application's keys from now on; the bar's child.
    explicit TMenuAccessKeys(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QAction*> MenusWithAccessKey(int key) const;
    bool IsForTheBar(QObject* watched) const;

    QMenuBar* bar_;
    // The menu that the last shared access key opened, until another key or a click.
    QPointer<QAction> opened_;
};
