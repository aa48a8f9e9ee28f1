// Loading pictures into objects and saving them (形, 絵, 保存), and the JPEG settings
// (JPEGプログレッシブ, JPEG圧縮率).
#include "graphics/image_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>

#include "base/file_paths.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/registry.h"
#include "graphics/drawing_target.h"
#include "graphics/png_check.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Pictures beyond these are refused before they are decoded.
constexpr int kLargestSide = 16384;
constexpr qint64 kLargestBytes = 256LL * 1024 * 1024;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// The code a failed PNG read reports before its description.
constexpr int kPngFailure = 1;

QString TooLarge(QSize size) {
  if (size.isEmpty()) return QStringLiteral("画像が大きすぎます。");
  return QStringLiteral("画像が大きすぎます（%1×%2）。").arg(size.width()).arg(size.height());
}

bool Oversized(QSize size) {
  return size.width() > kLargestSide || size.height() > kLargestSide ||
         qint64(size.width()) * size.height() * 4 > kLargestBytes;
}

// What went wrong in our words; the reader's own texts differ from one library version to the next.
QString ReaderFailure(QImageReader::ImageReaderError error) {
  switch (error) {
    case QImageReader::FileNotFoundError: return QStringLiteral("ファイルが見つかりません。");
    case QImageReader::DeviceError: return QStringLiteral("ファイルを読めません。");
    case QImageReader::UnsupportedFormatError: return QStringLiteral("画像の形式が分かりません。");
    case QImageReader::InvalidDataError: return QStringLiteral("画像のデータが壊れています。");
    default: return QStringLiteral("画像を読めません。");
  }
}

// The picture's size from its header, then the picture; a failure is described in `why`.
QImage ReadPicture(QImageReader& reader, QString& why) {
  reader.setAllocationLimit(static_cast<int>(kLargestBytes / (1024 * 1024)));
  const QSize size = reader.size();
  if (size.isValid() && Oversized(size)) {
    why = TooLarge(size);
    return QImage();
  }
  QImage image = reader.read();
  if (image.isNull()) why = ReaderFailure(reader.error());
  else if (Oversized(image.size())) why = TooLarge(image.size()), image = QImage();
  return image;
}

// The icon of the wanted size out of an icon file: the one of that size, or the first scaled.
QImage ReadIcon(QImageReader& reader, int side, QString& why) {
  QImage first;
  do {
    QImage image = ReadPicture(reader, why);
    if (image.isNull()) break;
    if (image.size() == QSize(side, side)) return image;
    if (first.isNull()) first = image;
  } while (reader.jumpToNextImage());
  if (first.isNull()) return first;
  why.clear();
  return first.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool IsSurfaceKind(const ScriptObject& object) {
  return object.IsWindow() || object.Kind() == ObjectKind::Picture;
}

ClientArea* AreaOf(ScriptObject& object) {
  if (ScriptWindow* window = AsWindow(&object)) return window->Frame()->Client();
  return dynamic_cast<ClientArea*>(object.Widget());
}

bool LoadPng(ScriptObject& target, const QString& file, const QString& path) {
  if (!QFileInfo::exists(path)) {
    ShowError(Message::NotFound, Icon::Error, file);
    return false;
  }
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly) || in.read(8) != QByteArray(kPngSignature, 8)) return false;
  // The chunks are checked before the decoder starts: it would stop halfway with a message of
  // its own on standard error.
  in.seek(0);
  const QByteArray bytes = in.size() <= kLargestBytes ? in.readAll() : QByteArray();
  in.close();
  const PngCheck check = bytes.isEmpty() ? PngCheck{false, QSize(), TooLarge(QSize())} : CheckPngChunks(bytes);
  QString why = check.Problem;
  QImage picture;
  if (check.Ok && Oversized(check.Size)) {
    why = TooLarge(check.Size);
  } else if (check.Ok) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    picture = ReadPicture(reader, why);
  }
  if (picture.isNull()) {
    ShowError(Message::PngReadFailed, Icon::Error, QStringLiteral("%1:%2").arg(kPngFailure).arg(why));
    return false;
  }
  GivePicture(target, picture, true);
  return true;
}

bool LoadOtherFile(ScriptObject& target, const QString& file, const QString& path, const QString& sizeWord) {
  const QString extension = ExtensionOf(file).toLower();
  // Icons inside programs and libraries have no place on this platform: the file counts as missing.
  if (!QFileInfo::exists(path) || extension == u"exe" || extension == u"dll" || extension == u"cpl") {
    ShowError(Message::NotFound, Icon::Error, file);
    return false;
  }
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  QString why;
  QImage picture;
  if (extension == u"ico" && (sizeWord == u"小" || sizeWord == u"大"))
    picture = ReadIcon(reader, sizeWord == u"小" ? 16 : 32, why);
  else
    picture = ReadPicture(reader, why);
  if (picture.isNull()) {
    ShowError(Message::Unknown, Icon::Warning, why);
    return false;
  }
  GivePicture(target, picture, false);
  return true;
}

}  // namespace

void GivePicture(ScriptObject& object, const QImage& picture, bool resizeBox) {
  if (IsSurfaceKind(object)) {
    ClientArea* area = AreaOf(object);
    if (!area) return;
    if (resizeBox && object.Kind() == ObjectKind::Picture) area->resize(picture.size());
    area->Drawing().SetPicture(picture);
    return;
  }
  auto* label = qobject_cast<QLabel*>(object.Widget());
  if (!label) return;
  // An image or turtle takes the picture's size unless it stretches its picture.
  label->setProperty("vesko-bearing", QVariant());
  label->setPixmap(QPixmap::fromImage(picture));
  if (!label->hasScaledContents()) label->resize(picture.size());
}

QImage PictureOf(ScriptObject& object) {
  if (IsSurfaceKind(object)) {
    ClientArea* area = AreaOf(object);
    if (!area) return QImage();
    return area->Drawing().Image().copy(QRect(QPoint(0, 0), area->size()));
  }
  if (auto* label = qobject_cast<QLabel*>(object.Widget())) return label->pixmap().toImage();
  return QImage();
}

bool LoadPictureInto(ScriptObject& target, const QString& text, bool keepIconHandle) {
  Q_UNUSED(keepIconHandle);  // icons keep their transparency over any background here
  if (State().RestrictedMode) return false;
  if (ScriptObject* source = FindObject(text, true); source && source != &target) {
    const QImage picture = PictureOf(*source);
    if (!picture.isNull()) GivePicture(target, picture, false);
    return true;
  }
  const QStringList items = SplitArguments(text, false);
  const QString file = TrimBlanks(items.value(0));
  if (file == u"0") {
    ShowError(Message::FileNotFound, Icon::Warning, QString());
    return false;
  }
  const QString path = NativePath(file);
  if (ExtensionOf(file).toLower() == u"png") return LoadPng(target, file, path);
  return LoadOtherFile(target, file, path, TrimBlanks(items.value(2)));
}

bool SavePictureFile(ScriptObject& object, const QString& file) {
  QImage image;
  if (IsSurfaceKind(object)) {
    ClientArea* area = AreaOf(object);
    if (!area) return false;
    image = area->Drawing().Image().copy(QRect(QPoint(0, 0), area->size()));
  } else if (auto* label = qobject_cast<QLabel*>(object.Widget())) {
    image = label->pixmap().toImage();
  }
  if (image.isNull()) return false;
  LetEventsRun();
  const QString extension = ExtensionOf(file).toLower();
  QImageWriter writer(NativePath(file));
  if (extension == u"png") {
    writer.setFormat("png");
  } else if (extension == u"jpg" || extension == u"jpeg") {
    const GraphicsState& graphics = Graphics();
    writer.setFormat("jpeg");
    // A quality outside 1-100 is reported when it is set and kept; the writer takes the nearest.
    writer.setQuality(graphics.jpegQuality == 0 ? 50 : std::clamp<int>(graphics.jpegQuality, 1, 100));
    writer.setProgressiveScanWrite(graphics.jpegProgressive);
  } else {
    writer.setFormat("bmp");
  }
  return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

bool SavePictureByName(const QString& name, const QString& file) {
  if (name.isEmpty() || name.startsWith(u'「')) return false;
  ScriptObject* object = FindObject(name, true);
  if (!object) return false;
  const ObjectKind kind = object->Kind();
  if (!object->IsWindow() && kind != ObjectKind::Picture && kind != ObjectKind::Image) return false;
  SavePictureFile(*object, file);
  return true;
}

namespace {

void ChangeJpegProgressive(StatementRecord& record, ExecContext&) {
  int16_t value = 0;
  RoundToInt16(EvaluateNumber(record.Operand), value);
  Graphics().jpegProgressive = value == 1;
}

void ChangeJpegQuality(StatementRecord& record, ExecContext&) {
  int16_t value = 0;
  RoundToInt16(EvaluateNumber(record.Operand), value);
  Graphics().jpegQuality = value;
  if (value < 0 || value > 100) ShowError(Message::BadNumber, Icon::Information, record.Operand);
}

const CommandBinding kChangeTargets[] = {
    {u"JPEGプログレッシブ", ChangeJpegProgressive},
    {u"JPEG圧縮率", ChangeJpegQuality},
};

}  // namespace

void BindImageFiles() { BindChangeTargets(kChangeTargets); }

}  // namespace vesko
