// Widgets of the object kinds, their default sizes and settings.
#include "objects/object_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "objects/bars.h"
#include "objects/browser.h"
#include "objects/grid.h"
#include "objects/item_views.h"
#include "objects/rich_text_guard.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Builds the widget behind each object kind. MakeKindWidget sends rich kinds to MakeRich and the
// others to MakeStandard. Each of those sets a default size through its reference argument and
// returns a widget parented to the given parent, or null for kinds without a widget, such as
// timers. CopyTemplateSettings carries a template's look onto a new widget of the same class.
// ShapeWidget paints the shape and line kinds from a ShapeLook.
QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* parent) {
  auto* bar = new QScrollBar(orientation, parent);
  // Scroll bars start at a range of 0 to 100 with a page step of 10.
  bar->setRange(0, 100);
  bar->setPageStep(10);
  return bar;
}

QWidget* MakeStandard(ObjectKind kind, QWidget* parent, QSize& size) {
  switch (kind) {
    case ObjectKind::Button:
      size = {65, 25};
      return new QPushButton(QStringLiteral("ボタン"), parent);
    case ObjectKind::TextBox: {
      size = {65, 18};
      auto* edit = new QLineEdit(parent);
      edit->setAcceptDrops(true);
      return edit;
    }
    case ObjectKind::TextArea: {
      size = {65, 57};
      auto* edit = new QPlainTextEdit(parent);
      // The text area never wraps and always shows both scroll bars.
      edit->setLineWrapMode(QPlainTextEdit::NoWrap);
      edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      return edit;
    }
    case ObjectKind::Picture: {
      size = {65, 49};
      auto* picture = new ClientArea(parent);
      picture->setAcceptDrops(true);
      return picture;
    }
    case ObjectKind::Image: {
      size = {73, 49};
      auto* image = new QLabel(parent);
      image->setAcceptDrops(true);
      return image;
    }
    case ObjectKind::Label: {
      size = {65, 12};
      auto* label = new QLabel(QStringLiteral("ラベル"), parent);
      // The background is translucent so the parent shows through behind the text.
      label->setAttribute(Qt::WA_TranslucentBackground);
      // "&" in the caption marks an access key: a label with a buddy shows it so (itself here).
      label->setBuddy(label);
      label->setAcceptDrops(true);
      return label;
    }
    case ObjectKind::DropDownList:
    case ObjectKind::DropDownCombo: {
      size = {65, 20};
      auto* combo = new QComboBox(parent);
      // The same combo box serves both kinds; only 入力選択リスト is editable.
      combo->setEditable(kind == ObjectKind::DropDownCombo);
      return combo;
    }
    case ObjectKind::ListBox: {
      size = {65, 18};
      auto* list = new QListWidget(parent);
      list->setAcceptDrops(true);
      return list;
    }
    case ObjectKind::VScrollBar:
      size = {17, 65};
      return MakeScrollBar(Qt::Vertical, parent);
    case ObjectKind::HScrollBar:
      size = {73, 17};
      return MakeScrollBar(Qt::Horizontal, parent);
    case ObjectKind::CheckBox:
      size = {65, 17};
      return new QCheckBox(QStringLiteral("チェック"), parent);
    case ObjectKind::OptionButton: {
      size = {73, 17};
      auto* option = new QRadioButton(QStringLiteral("オプション"), parent);
      // Option buttons of one container form one group, as the script expects.
      option->setAutoExclusive(true);
      return option;
    }
    case ObjectKind::Frame:
      size = {73, 33};
      return new QGroupBox(QStringLiteral("フレーム"), parent);
    case ObjectKind::Shape:
      size = {17, 17};
      // Shapes and lines share ShapeWidget; the flag selects line drawing.
      return new ShapeWidget(parent, false);
    case ObjectKind::Line:
      size = {1, 16};
      return new ShapeWidget(parent, true);
    case ObjectKind::Turtle:
      size = {32, 32};
      return new QLabel(parent);
    default:
      return nullptr;
  }
}

QWidget* MakeRich(ObjectKind kind, QWidget* parent, QSize& size) {
  switch (kind) {
    case ObjectKind::ListView:
      size = {200, 150};
      return new ListViewWidget(parent);
    case ObjectKind::Toolbar:
      // Toolbars and status bars take the parent's width at creation, so these two cases need a
      // non-null parent.
      size = {parent->width(), 28};
      return new QToolBar(parent);
    case ObjectKind::ProgressBar:
      size = {150, 20};
      return new ProgressBarWidget(parent);
    case ObjectKind::TreeView: {
      size = {150, 150};
      return new TreeViewWidget(parent);
    }
    case ObjectKind::StatusBar:
      size = {parent->width(), 20};
      return new StatusBarWidget(parent);
    case ObjectKind::TabStrip:
      size = {200, 25};
      return new QTabBar(parent);
    case ObjectKind::Slider: {
      size = {150, 30};
      auto* slider = new QSlider(Qt::Horizontal, parent);
      // The slider runs from 0 to 10 with a tick at every step and a page step of 5.
      slider->setRange(0, 10);
      slider->setPageStep(5);
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setTickInterval(1);
      return slider;
    }
    case ObjectKind::RichText: {
      size = {200, 100};
      auto* edit = new QTextEdit(parent);
      GuardRichText(*edit);
      return edit;
    }
    case ObjectKind::Browser:
      size = {300, 200};
      return MakeBrowserWidget(parent);
    case ObjectKind::Grid:
      size = {200, 150};
      return new GridWidget(parent);
    default:
      return nullptr;
  }
}

}  // namespace

QWidget* MakeKindWidget(ObjectKind kind, QWidget* parent) {
  QSize size;
  QWidget* widget = IsRichKind(kind) ? MakeRich(kind, parent, size) : MakeStandard(kind, parent, size);
  // Kinds that neither maker knows give null, and nothing is sized.
  if (!widget) return nullptr;
  // Created hidden, at the default size chosen by the maker.
  widget->hide();
  widget->resize(size);
  return widget;
}

// Copies size, font, palette, enabled state and tooltip for any pair of widgets. Text, title,
// background and shape look are copied only when both widgets are of the matching class. Items of
// lists and combo boxes are not copied.
void CopyTemplateSettings(const QWidget& from, QWidget& to) {
  to.resize(from.size());
  to.setFont(from.font());
  to.setPalette(from.palette());
  to.setEnabled(from.isEnabled());
  to.setToolTip(from.toolTip());
  if (const auto* button = qobject_cast<const QAbstractButton*>(&from))
    if (auto* target = qobject_cast<QAbstractButton*>(&to)) target->setText(button->text());
  if (const auto* label = qobject_cast<const QLabel*>(&from))
    if (auto* target = qobject_cast<QLabel*>(&to)) target->setText(label->text());
  if (const auto* box = qobject_cast<const QGroupBox*>(&from))
    if (auto* target = qobject_cast<QGroupBox*>(&to)) target->setTitle(box->title());
  if (const auto* edit = qobject_cast<const QLineEdit*>(&from))
    if (auto* target = qobject_cast<QLineEdit*>(&to)) target->setText(edit->text());
  if (const auto* area = dynamic_cast<const ClientArea*>(&from))
    if (auto* target = dynamic_cast<ClientArea*>(&to)) target->SetBackground(area->Background());
  if (const auto* shape = dynamic_cast<const ShapeWidget*>(&from))
    if (auto* target = dynamic_cast<ShapeWidget*>(&to)) target->SetLook(shape->Look());
}

ShapeWidget::ShapeWidget(QWidget* parent, bool line) : QWidget(parent), line_(line) {}

void ShapeWidget::SetLook(const ShapeLook& look) {
  look_ = look;
  update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Antialiasing is used only for look values 2 and above, the ellipses and rounded rectangles;
  // plain rectangles stay sharp.
  painter.setRenderHint(QPainter::Antialiasing, look_.Shape >= 2);
  QPen pen(look_.Border, look_.BorderWidth, look_.BorderStyle);
  if (line_) {
    painter.setPen(pen);
    // A line is drawn vertically through the horizontal centre. At the default width of 1 that is
    // x = 0.5, over the full height.
    painter.drawLine(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
    return;
  }
  // Squares and circles take the shorter side, centred; the border stays inside the widget.
  QRectF box = rect();
  // Look values 1, 3 and 5 use a square box. A 65×49 widget gives a side of 49 at (8, 0).
  if (look_.Shape == 1 || look_.Shape == 3 || look_.Shape == 5) {
    const qreal side = qMin(box.width(), box.height());
    box = QRectF((box.width() - side) / 2, (box.height() - side) / 2, side, side);
  }
  // The box is inset by half the pen width, so a border drawn on its edge stays inside the widget.
  // A width of 3 insets it by 1.5 on each side.
  const qreal inset = look_.BorderStyle == Qt::NoPen ? 0 : look_.BorderWidth / 2.0;
  box.adjust(inset, inset, -inset, -inset);
  // Look values 2 and 3 draw an ellipse, 4 and 5 a rounded rectangle with radii of one sixth of
  // the box, and any other value a rectangle.
  const auto draw = [&](QPainter& p) {
    if (look_.Shape == 2 || look_.Shape == 3) p.drawEllipse(box);
    else if (look_.Shape == 4 || look_.Shape == 5) p.drawRoundedRect(box, box.width() / 6, box.height() / 6);
    else p.drawRect(box);
  };
  painter.setPen(Qt::NoPen);
  // Back is painted first and Fill over it, both without a pen; an invalid colour is skipped and
  // leaves that layer transparent.
  for (const QColor& colour : {look_.Back, look_.Fill}) {
    if (!colour.isValid()) continue;
    painter.setBrush(colour);
    draw(painter);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(pen);
  // The border is drawn last, over both fills, and is skipped for NoPen.
  if (look_.BorderStyle != Qt::NoPen) draw(painter);
}

}  // namespace vesko
