// The status bar with its panels and the progress bar that keeps decimal values. A panel is a
// label in the bar; panels of the clock, the date and the lock keys are refreshed by the bar
// every second.
#pragma once
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <vector>

namespace vesko {

struct StatusPanel {
  QLabel* Label = nullptr;
  int Style = 0;       // 0 text, 1 Caps Lock, 2 Num Lock, 3 Insert, 4 Scroll Lock, 5 time, 6 date, 7 Kana Lock
  int AutoSize = 0;    // 0 標準, 1 均等 (takes the free space), 2 自動 (fits the contents)
  int Bevel = 1;       // 立体表示
  int MinWidth = 10;
  QString Text;        // what a text panel shows
};

class StatusBarWidget : public QStatusBar {
 public:
  explicit StatusBarWidget(QWidget* parent);
  std::vector<StatusPanel>& Panels() { return panels_; }
  // Adds a panel: a text panel, or the panel a kind word names (時間, 日付, 大文字ロック …).
  void AddPanel(const QString& item);
  void AddPanel(int style, const QString& text);
  void RemoveAll();
  // Shows each panel's text, width and alignment as set.
  void Refresh();
  QString PanelText(const StatusPanel& panel) const;

 private:
  std::vector<StatusPanel> panels_;
  QTimer clock_;
};

// The value, minimum and maximum of a progress bar as decimal numbers; the bar itself shows them
// on a fine whole-number scale.
class ProgressBarWidget : public QProgressBar {
 public:
  explicit ProgressBarWidget(QWidget* parent);
  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  double Value() const { return value_; }
  void SetRange(double minimum, double maximum);
  // A value above the maximum is the maximum; below the minimum, the minimum.
  void SetValue(double value);
  bool Smooth = false;  // 棒 (smooth) or 枠 (segmented)

 private:
  void Show();
  double minimum_ = 0, maximum_ = 100, value_ = 0;
};

}  // namespace vesko
