// Status bar panels and the decimal progress bar.
#include "objects/bars.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace vesko {
namespace {

// The kind words of 追加 and the panel style each gives.
struct PanelWord {
  const char16_t* Word;
  int Style;
};
constexpr PanelWord kPanelWords[] = {
    {u"大文字ロック", 1}, {u"テンキーロック", 2}, {u"インサートキー", 3},
    {u"時間", 5},         {u"日付", 6},           {u"カナロック", 7},
};

// The lock keys have no state the window system tells every program; their panels show the key.
constexpr const char* kKeyTexts[] = {"", "CAPS", "NUM", "INS", "SCRL", "", "", "KANA"};

constexpr int kScale = 10000;  // steps of the bar between its minimum and maximum

}  // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  // A new status bar has one empty text panel.
  AddPanel(0, QString());
  clock_.setInterval(1000);
  QObject::connect(&clock_, &QTimer::timeout, this, [this] { Refresh(); });
}

QString StatusBarWidget::PanelText(const StatusPanel& panel) const {
  switch (panel.Style) {
    case 0: return panel.Text;
    case 5: return QTime::currentTime().toString(QStringLiteral("H:mm"));
    case 6: return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    default: return QString::fromLatin1(kKeyTexts[std::clamp(panel.Style, 0, 7)]);
  }
}

void StatusBarWidget::AddPanel(const QString& item) {
  for (const PanelWord& word : kPanelWords)
    if (item == QStringView(word.Word)) return AddPanel(word.Style, QString());
  AddPanel(0, item);
}

void StatusBarWidget::AddPanel(int style, const QString& text) {
  StatusPanel panel;
  panel.Label = new QLabel(this);
  panel.Style = style;
  panel.Text = text;
  // Kind panels fit their contents; text panels share the free space.
  panel.AutoSize = style == 0 ? 1 : 2;
  addWidget(panel.Label, panel.AutoSize == 1 ? 1 : 0);
  panels_.push_back(panel);
  Refresh();
}

void StatusBarWidget::RemoveAll() {
  for (StatusPanel& panel : panels_) {
    removeWidget(panel.Label);
    delete panel.Label;
  }
  panels_.clear();
  clock_.stop();
}

void StatusBarWidget::Refresh() {
  bool ticking = false;
  for (StatusPanel& panel : panels_) {
    panel.Label->setText(PanelText(panel));
    panel.Label->setMinimumWidth(panel.MinWidth);
    panel.Label->setFrameShape(panel.Bevel == 0 ? QFrame::NoFrame : QFrame::Panel);
    panel.Label->setFrameShadow(panel.Bevel == 2 ? QFrame::Raised : QFrame::Sunken);
    ticking = ticking || panel.Style == 5 || panel.Style == 6;
  }
  if (ticking && !clock_.isActive()) clock_.start();
  if (!ticking) clock_.stop();
}

ProgressBarWidget::ProgressBarWidget(QWidget* parent) : QProgressBar(parent) {
  setRange(0, kScale);
  setTextVisible(false);
  Show();
}

void ProgressBarWidget::SetRange(double minimum, double maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  value_ = std::clamp(value_, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
  Show();
}

void ProgressBarWidget::SetValue(double value) {
  value_ = std::clamp(value, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
  Show();
}

void ProgressBarWidget::Show() {
  const double span = maximum_ - minimum_;
  double ratio = span == 0 ? 0 : (value_ - minimum_) / span;
  if (!std::isfinite(ratio)) ratio = 0;
  setValue(static_cast<int>(std::clamp(ratio, 0.0, 1.0) * kScale));
}

}  // namespace vesko
