// The record of one menu or menu entry of a window.
#pragma once
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>

namespace vesko {

// One menu or entry of a window.
struct MenuRecord {
  int Id = 0;             // an entry's command number; menus count on from 10000
  QString Text;           // the text shown, up to a tab (the tab separates a shortcut hint)
  QString TreePath;       // the names from the top level down, joined by "の"
  bool Check = false;
  bool Enable = true;
  bool Visible = true;
  QPointer<QAction> Action;  // the entry, or the action that shows a menu in its parent
  QPointer<QMenu> Menu;      // for menus: the menu itself
};

}  // namespace vesko
