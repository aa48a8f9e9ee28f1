// The host picture of control-type plug-ins.
#include "objects/plugin_picture.h"

#include <QPainter>
#include <QResizeEvent>

namespace vesko {
namespace {

// The bridge's context: a guarded pointer, so that a plug-in holding the callbacks past the
// widget's life touches nothing.
struct BridgeContext {
  QPointer<PluginPicture> Widget;
};

PluginPicture* WidgetOf(void* context) { return static_cast<BridgeContext*>(context)->Widget.data(); }

}  // namespace

PluginPicture::PluginPicture(QWidget* parent) : QWidget(parent), image_(1, 1, QImage::Format_ARGB32) {
  image_.fill(Qt::white);
  auto* context = new BridgeContext{this};
  bridge_ = std::shared_ptr<vesko_picture>(new vesko_picture{}, [context](vesko_picture* bridge) {
    delete context;
    delete bridge;
  });
  bridge_->context = context;
  bridge_->width = [](void* c) { return WidgetOf(c) ? WidgetOf(c)->width() : 0; };
  bridge_->height = [](void* c) { return WidgetOf(c) ? WidgetOf(c)->height() : 0; };
  bridge_->draw_pixels = [](void* c, int x, int y, int w, int h, const uint32_t* pixels, int stride) {
    if (PluginPicture* widget = WidgetOf(c)) widget->DrawPixels(x, y, w, h, pixels, stride);
  };
}

void PluginPicture::DrawPixels(int x, int y, int w, int h, const uint32_t* pixels, int stride) {
  if (!pixels || w <= 0 || h <= 0 || stride < w) return;
  // The plug-in's buffer is read as it says it is laid out; the copy is clipped to the picture.
  const QImage source(reinterpret_cast<const uchar*>(pixels), w, h, stride * 4, QImage::Format_ARGB32);
  QPainter painter(&image_);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(x, y), source);
  painter.end();
  update();
}

void PluginPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void PluginPicture::resizeEvent(QResizeEvent* event) {
  // What was drawn stays; new area is white.
  QImage grown(event->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
  grown.fill(Qt::white);
  QPainter painter(&grown);
  painter.drawImage(0, 0, image_);
  painter.end();
  image_ = grown;
  if (resized_) resized_();
}

}  // namespace vesko
