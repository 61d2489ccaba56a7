#include "widgets/MenuAccessKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

TMenuAccessKeys::TMenuAccessKeys(QMenuBar* bar) : QObject(bar), bar_(bar)
{
    qApp->installEventFilter(this);
}

QList<QAction*> TMenuAccessKeys::MenusWithAccessKey(int key) const
{
    QList<QAction*> menus;
    const QKeySequence pressed(key | Qt::ALT);
    for (QAction* menu : bar_->actions())
        if (menu->menu() && menu->isVisible() && QKeySequence::mnemonic(menu->text()) == pressed)
            menus << menu;
    return menus;
}

// Keys for the bar's window, or for one of its menus while it is open.
bool TMenuAccessKeys::IsForTheBar(QObject* watched) const
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow())
        return widget && widget->window() == bar_->window();
    const auto* menu = qobject_cast<const QMenu*>(widget);
    return widget == bar_->window() || (menu && menu->menuAction() && bar_->actions().contains(menu->menuAction()));
}

bool TMenuAccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress)
        opened_ = nullptr;
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !IsForTheBar(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const QList<QAction*> menus = modifiers == Qt::AltModifier ? MenusWithAccessKey(key->key()) : QList<QAction*>();
    if (menus.size() < 2) {
        // Alt alone, as the first half of the next press, keeps the count.
        if (type == QEvent::KeyPress && key->key() != Qt::Key_Alt)
            opened_ = nullptr;
        return false;
    }
    // Claimed before Qt's own shortcuts, which open the same menu each time.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    QAction* current = bar_->activeAction() ? bar_->activeAction() : opened_.data();
    const qsizetype at = menus.indexOf(current);
    QAction* next = menus[at < 0 ? 0 : (at + 1) % menus.size()];
    opened_ = next;
    bar_->setActiveAction(next);
    // Opened from the keyboard, a menu has its first item selected, for Enter and the arrows.
    for (QAction* item : next->menu()->actions())
        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
            next->menu()->setActiveAction(item);
            break;
        }
    return true;
}
