// The items every control shares: place and size in its container's unit, caption and text,
// visibility and enabled state, its name.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "base/number_text.h"
#include "objects/object_registry.h"
#include "objects/property_access.h"

namespace vesko {
namespace {

QString Caption(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
  return widget.windowTitle();
}

void SetCaption(QWidget& widget, const QString& text) {
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(&widget)) label->setText(text);
  else if (auto* box = qobject_cast<QGroupBox*>(&widget)) box->setTitle(text);
  else widget.setWindowTitle(text);
}

// The text of text boxes and lists (a list's selected entry); the caption of anything else.
QString Content(const QWidget& widget) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
  if (const auto* area = qobject_cast<const QPlainTextEdit*>(&widget)) return area->toPlainText();
  if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) return rich->toPlainText();
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
  if (const auto* list = qobject_cast<const QListWidget*>(&widget))
    return list->currentItem() ? list->currentItem()->text() : QString();
  return Caption(widget);
}

bool SetContent(QWidget& widget, const QString& text) {
  // A text set by the script leaves the caret at its start, where a search begins.
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
    edit->setText(text);
    edit->setCursorPosition(0);
  }
  else if (auto* area = qobject_cast<QPlainTextEdit*>(&widget)) area->setPlainText(text);
  else if (auto* rich = qobject_cast<QTextEdit*>(&widget)) rich->setPlainText(text);
  else if (auto* combo = qobject_cast<QComboBox*>(&widget)) combo->setCurrentText(text);
  else SetCaption(widget, text);
  return true;
}

QString Joined(std::initializer_list<double> numbers) {
  QStringList parts;
  for (double n : numbers) parts << FormatNumber(n);
  return parts.join(u',');
}

}  // namespace

bool CommonProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  QWidget* widget = object.Widget();
  if (!widget) return false;
  const QString& name = item.Item;
  const QRect g = widget->geometry();
  if (mode == PropertyMode::Get) {
    if (name == u"位置") result = Joined({double(g.x()), double(g.y())});
    else if (name == u"大きさ") result = Joined({double(g.width()), double(g.height())});
    else if (name == u"位置と大きさ") result = Joined({double(g.x()), double(g.y()), double(g.width()), double(g.height())});
    else if (name == u"横") result = FormatNumber(g.x());
    else if (name == u"縦") result = FormatNumber(g.y());
    else if (name == u"幅") result = FormatNumber(g.width());
    else if (name == u"高さ") result = FormatNumber(g.height());
    else if (name == u"名前") result = Caption(*widget);
    else if (name == u"内容") result = Content(*widget);
    else if (name == u"表示") result = widget->isHidden() ? QStringLiteral("0") : QStringLiteral("1");
    else if (name == u"有効") result = widget->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    else if (name == u"オブジェクト名") result = ObjectName(&object);
    else return false;
    return true;
  }
  const QStringList items = ValueItems(item);
  const int n = static_cast<int>(item.Number);
  if (name == u"位置") widget->move(ItemInt16(items, 0), ItemInt16(items, 1));
  else if (name == u"大きさ") widget->resize(ItemInt16(items, 0), ItemInt16(items, 1));
  else if (name == u"位置と大きさ")
    widget->setGeometry(ItemInt16(items, 0), ItemInt16(items, 1), ItemInt16(items, 2), ItemInt16(items, 3));
  else if (name == u"横") widget->move(n, g.y());
  else if (name == u"縦") widget->move(g.x(), n);
  else if (name == u"幅") widget->resize(n, g.height());
  else if (name == u"高さ") widget->resize(g.width(), n);
  else if (name == u"名前") SetCaption(*widget, item.Value);
  else if (name == u"内容") SetContent(*widget, item.Value);
  else if (name == u"表示") widget->setVisible(item.Number != 0);
  else if (name == u"有効") widget->setEnabled(item.Number != 0);
  else return false;
  return true;
}

}  // namespace vesko
