// The events that the rich kinds report through their widgets' signals: cell moves of the grid,
// items of list and tree views, toolbar buttons, tabs, the slider and the rich-text box. Mouse,
// key and drop events come through the control event filter as for any control.
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>

#include "objects/control_events.h"
#include "objects/item_views.h"

namespace vesko {
namespace {

// Connects `signal` of `sender` to the control's procedure for `phrase`.
template <typename Sender, typename Signal>
void On(ScriptObject* object, Sender* sender, Signal signal, const char16_t* phrase) {
  const QPointer<ScriptObject> o(object);
  const QString text = QString::fromUtf16(phrase);
  QObject::connect(sender, signal, object, [o, text] { FireControlEvent(o, text); });
}

void ConnectGrid(ScriptObject* object, QTableWidget* grid) {
  const QPointer<ScriptObject> o(object);
  On(object, grid, &QTableWidget::cellClicked, u"をクリック");
  On(object, grid, &QTableWidget::cellDoubleClicked, u"をダブルクリック");
  On(object, grid, &QTableWidget::itemSelectionChanged, u"が変化");
  On(object, grid->verticalScrollBar(), &QScrollBar::valueChanged, u"を移動");
  On(object, grid->horizontalScrollBar(), &QScrollBar::valueChanged, u"を移動");
  // Leaving a cell comes before entering the next.
  QObject::connect(grid, &QTableWidget::currentCellChanged, object, [o](int, int, int previousRow, int) {
    if (previousRow >= 0) FireControlEvent(o, QStringLiteral("のセルを移動前"));
    FireControlEvent(o, QStringLiteral("のセルを移動"));
  });
}

void ConnectTabs(ScriptObject* object, QTabBar* tabs) {
  const QPointer<ScriptObject> o(object);
  QObject::connect(tabs, &QTabBar::tabBarClicked, object, [o, tabs](int index) {
    if (index < 0) return;
    // The press comes before the bar selects the tab: the procedure sees the tab selected.
    tabs->setCurrentIndex(index);
    FireControlEvent(o, QStringLiteral("の%1番目のタブをクリック").arg(index + 1));
    FireControlEvent(o, QStringLiteral("をクリック"));
  });
}

void ConnectToolbar(ScriptObject* object, QToolBar* bar) {
  const QPointer<ScriptObject> o(object);
  QObject::connect(bar, &QToolBar::actionTriggered, object, [o, bar](QAction* action) {
    const int index = static_cast<int>(bar->actions().indexOf(action)) + 1;
    FireControlEvent(o, QStringLiteral("の%1番目のボタンをクリック").arg(index));
    FireControlEvent(o, QStringLiteral("をクリック"));
  });
}

void ConnectSlider(ScriptObject* object, QSlider* slider) {
  const QPointer<ScriptObject> o(object);
  On(object, slider, &QSlider::sliderMoved, u"を移動");
  On(object, slider, &QSlider::sliderReleased, u"をクリック");
  QObject::connect(slider, &QSlider::actionTriggered, object, [o, slider](int action) {
    if (action != QAbstractSlider::SliderMove && !slider->isSliderDown()) FireControlEvent(o, QStringLiteral("をクリック"));
  });
  QObject::connect(slider, &QSlider::valueChanged, object, [o] {
    FireControlEvent(o, QStringLiteral("が変化"));
    FireControlEvent(o, QStringLiteral("が変化した"));
  });
}

}  // namespace

void ConnectRichSignals(ScriptObject* object, QWidget* widget) {
  if (auto* grid = qobject_cast<QTableWidget*>(widget)) ConnectGrid(object, grid);
  else if (auto* tabs = qobject_cast<QTabBar*>(widget)) ConnectTabs(object, tabs);
  else if (auto* bar = qobject_cast<QToolBar*>(widget)) ConnectToolbar(object, bar);
  else if (auto* slider = qobject_cast<QSlider*>(widget)) ConnectSlider(object, slider);
  else if (auto* rich = qobject_cast<QTextEdit*>(widget)) On(object, rich, &QTextEdit::textChanged, u"が変化");
  else ConnectItemViews(object, widget);
}

}  // namespace vesko
