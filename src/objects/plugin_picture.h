// The host picture of a control-type plug-in: a box on the script's window that keeps what the
// plug-in drew (pixels it hands over through vesko_picture) and tells the plug-in when its size
// changes. The script places and sizes it through the plug-in object's common items.
#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "include/vesko_plugin.h"

namespace vesko {

class PluginPicture : public QWidget {
 public:
  explicit PluginPicture(QWidget* parent);

  // The callbacks handed to the plug-in. They outlive the widget safely: once it is gone they
  // report a size of 0 and draw nothing.
  std::shared_ptr<vesko_picture> Bridge() const { return bridge_; }
  // Called after every resize.
  void SetResized(std::function<void()> resized) { resized_ = std::move(resized); }
  void DrawPixels(int x, int y, int w, int h, const uint32_t* pixels, int stride);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
  std::shared_ptr<vesko_picture> bridge_;
  std::function<void()> resized_;
};

}  // namespace vesko
