// Printing through QPrinter: the PDF printer and the system's printers.
#include "dialogs/printing.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextEdit>
#include <memory>

#include "base/kana_width.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "dialogs/common_dialogs.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "graphics/surface.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/property_access.h"
#include "objects/window_frame.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// PDF is always the first name in the printer list, so it has number 1 and the system's printers
// follow from 2.
const QString kPdfPrinter = QStringLiteral("PDF");

// The settings of the current printer, kept whether or not a job is open.
struct PrinterSettings {
  // Number is the 1-based position in PrinterNames. PaperSize is a code that PageSizeOf turns into
  // a QPageSize.
  int Number = 1;  // 1: the PDF printer
  int Orientation = 1;  // 1 portrait, 2 landscape
  int PaperSize = 9;    // 9 A4
  int Copies = 1;
  int Duplex = 1;
  bool Monochrome = false;
  int Quality = 600;
  int Zoom = 100;
};

// The one open job. Painter is declared after Printer, so it is destroyed first and never outlives
// the device it paints on. File is set only for the PDF printer.
struct PrintJob {
  std::unique_ptr<QPrinter> Printer;
  std::unique_ptr<QPainter> Painter;
  QString File;
  int Page = 1;
  double Y = 0;  // millimetres from the paper's top edge
};

PrinterSettings& Settings() {
  static PrinterSettings settings;
  return settings;
}

std::unique_ptr<PrintJob>& Job() {
  static std::unique_ptr<PrintJob> job;
  return job;
}

// The page that drawing commands draw on; hidden, never shown.
std::unique_ptr<ClientArea>& Page() {
  static std::unique_ptr<ClientArea> page;
  return page;
}

// The order of this list defines printer numbers: PDF first, then the system printers as Qt
// reports them.
QStringList PrinterNames() {
  QStringList names{kPdfPrinter};
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) names << info.printerName();
  return names;
}

// The first free 印刷N.pdf in the user's documents folder.
QString NextPdfFile() {
  // Without a documents location, the folder falls back to Documents under the home folder. mkpath
  // creates the folder when it is missing.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/Documents");
  QDir().mkpath(folder);
  // Tries 印刷1.pdf, 印刷2.pdf and so on; if the first two exist, 印刷3.pdf is returned.
  for (int n = 1;; ++n) {
    const QString path = folder + QStringLiteral("/印刷%1.pdf").arg(n);
    if (!QFile::exists(path)) return path;
  }
}

// The margins are in millimetres (left, top, right, bottom) and live in the common dialog state,
// so page setup and the 余白 property change the same values.
const int32_t* Margins() { return CommonDialog().PrintMargins; }

// Opens a job on the current printer; false (reported) when it cannot be.
bool BeginJob() {
  // An open job is reused, so settings changed while it is open take effect only from the next
  // job.
  if (Job()) return true;
  auto job = std::make_unique<PrintJob>();
  const PrinterSettings& settings = Settings();
  if (settings.Number == 1) {
    job->Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job->File = NextPdfFile();
    job->Printer->setOutputFormat(QPrinter::PdfFormat);
    job->Printer->setOutputFileName(job->File);
  } else {
    const QStringList names = PrinterNames();
    // Printer number N names entry N-1; QStringList::value gives an empty name when N is out of
    // range.
    job->Printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(names.value(settings.Number - 1)),
                                              QPrinter::HighResolution);
  }
  QPrinter& printer = *job->Printer;
  // Positions and margins are measured from the paper's edge.
  printer.setFullPage(true);
  printer.setPageSize(PageSizeOf(settings.PaperSize));
  printer.setPageOrientation(settings.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setCopyCount(settings.Copies);
  printer.setColorMode(settings.Monochrome ? QPrinter::GrayScale : QPrinter::Color);
  job->Painter = std::make_unique<QPainter>();
  // When begin fails, the new job is dropped and Job() stays empty, so later calls try to open
  // afresh.
  if (!job->Painter->begin(&printer)) {
    ShowError(Message::CannotPrint, Icon::Error,
              job->File.isEmpty() ? QStringLiteral("プリンタを開けません。") : job->File + QStringLiteral(" に書き込めません。"));
    return false;
  }
  // Printing starts at the top margin.
  job->Y = Margins()[1];
  Job() = std::move(job);
  return true;
}

// QPrinter reports its resolution in dots per inch; for example, 1200 dpi gives about 47.2 dots
// per millimetre.
double DotsPerMillimetre() { return Job()->Printer->resolution() / 25.4; }

// setFullPage(true) makes the full rectangle the whole paper, so margins are subtracted from this
// height.
double PageHeightMm() { return Job()->Printer->pageLayout().fullRect(QPageLayout::Millimeter).height(); }

void FlushPage();

void NewPage() {
  // What was drawn on the printer's page is flushed first, so it lands on the page it was drawn
  // for and not on the next one.
  FlushPage();
  PrintJob& job = *Job();
  job.Printer->newPage();
  ++job.Page;
  job.Y = Margins()[1];
}

// One line of text at the job's position; lines are not wrapped.
void PrintLine(const QString& line) {
  PrintJob& job = *Job();
  QPainter& painter = *job.Painter;
  const QFontMetricsF metrics(painter.font(), job.Printer.get());
  const double dots = DotsPerMillimetre();
  // drawText takes the baseline, so the ascent is added to put the top of the line at Y.
  painter.drawText(QPointF(Margins()[0] * dots, job.Y * dots + metrics.ascent()), line);
  // The line height in dots is turned back into millimetres. For example, 100 dots at 47.2 dots
  // per millimetre moves Y down by about 2.1 mm.
  job.Y += metrics.height() / dots;
}

// Lines at the margins, a new page whenever the next would pass the bottom margin.
void PrintTextWithMargins(const QString& text) {
  const double bottom = PageHeightMm() - Margins()[3];
  // CRLF, LF and CR each end a line, and empty lines still move Y down by one line.
  for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    if (Job()->Y > bottom) NewPage();
    PrintLine(line);
  }
}

void PrintPicture(const QPixmap& picture) {
  PrintJob& job = *Job();
  const double dots = DotsPerMillimetre();
  // The picture keeps its natural size: pixels at 96 per inch.
  const QRectF place(Margins()[0] * dots, job.Y * dots, picture.width() * dots * 25.4 / 96.0,
                     picture.height() * dots * 25.4 / 96.0);
  job.Painter->drawPixmap(place, picture, QRectF(picture.rect()));
}

// A grid cell by cell: its rows down the pages, with row 0 (the headers) again at the top of each
// new page; a grid wider than the paper is drawn smaller to fit between the margins.
void PrintGridCells(const QTableWidget& grid) {
  PrintJob& job = *Job();
  QPainter& painter = *job.Painter;
  const double dots = DotsPerMillimetre();
  const double pixel = dots * 25.4 / 96.0;  // one screen pixel on paper
  const double left = Margins()[0] * dots;
  const double width = (job.Printer->pageLayout().fullRect(QPageLayout::Millimeter).width() - Margins()[0] - Margins()[2]) * dots;
  double total = 0;
  for (int c = 0; c < grid.columnCount(); ++c) total += grid.columnWidth(c);
  // For example, columns totalling 1000 pixels at 10 dots per pixel on a width of 8000 dots give a
  // scale of 0.8. A grid that fits, or has no width, keeps scale 1.
  const double scale = total * pixel > width && total > 0 ? width / (total * pixel) : 1.0;
  const double bottom = (PageHeightMm() - Margins()[3]) * dots;
  const auto drawRow = [&](int r) {
    const double height = grid.rowHeight(r) * pixel * scale;
    double x = left;
    for (int c = 0; c < grid.columnCount(); ++c) {
      const QRectF cell(x, job.Y * dots, grid.columnWidth(c) * pixel * scale, height);
      x += cell.width();
      const QTableWidgetItem* item = grid.item(r, c);
      const QVariant back = item ? item->data(Qt::BackgroundRole) : QVariant();
      if (back.isValid()) painter.fillRect(cell, back.value<QBrush>());
      else if (r == 0 || c == 0) painter.fillRect(cell, grid.palette().button());
      painter.setPen(QPen(Qt::gray, 0));
      painter.drawRect(cell);
      if (!item || item->text().isEmpty()) continue;
      QFont font = item->data(Qt::FontRole).isValid() ? item->font() : grid.font();
      // A 16-pixel font becomes 12 points before being scaled with the grid.
      if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
      font.setPointSizeF(font.pointSizeF() * scale);
      painter.setFont(font);
      const QVariant fore = item->data(Qt::ForegroundRole);
      painter.setPen(fore.isValid() ? fore.value<QBrush>().color() : grid.palette().color(QPalette::Text));
      const QVariant align = item->data(Qt::TextAlignmentRole);
      const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
      // The text is inset two screen pixels from each side of the cell.
      painter.drawText(cell.adjusted(2 * pixel, 0, -2 * pixel, 0), flags, item->text());
    }
    job.Y += height / dots;
  };
  for (int r = 0; r < grid.rowCount(); ++r) {
    // A row that would pass the bottom margin starts a new page, but never the first row. Row 0 is
    // repeated only when the break comes at row 2 or later.
    if (job.Y * dots + grid.rowHeight(r) * pixel * scale > bottom && r > 0) {
      NewPage();
      if (r > 1) drawRow(0);
    }
    drawRow(r);
  }
}

// The printer dialog; false when cancelled.
bool ChoosePrinter() {
  // An open job keeps its printer, so no dialog is shown.
  if (Job()) return true;
  const QStringList names = PrinterNames();
  const std::optional<QString> answer = CurrentPrompts().ChoosePrinter(QStringLiteral("印刷"), names);
  if (!answer) return false;
  bool numeric = false;
  // A numeric answer selects by number, and an out-of-range number gives false, so nothing is
  // printed. A name not in the list keeps the current printer.
  const int number = TrimBlanks(*answer).toInt(&numeric);
  if (numeric) return SelectPrinter(number);
  const int index = static_cast<int>(names.indexOf(TrimBlanks(*answer)));
  return index >= 0 ? SelectPrinter(index + 1) : true;
}

void CmdPrint(StatementRecord& record, ExecContext&) {
  QString what = record.Operand;
  // テキスト1の内容 prints テキスト1.
  if (const int of = FindLastOutside(what, QStringLiteral("の"), -1); of > 1) {
    if (FindObject(what.left(of - 1), true)) what = what.left(of - 1);
  }
  ScriptObject* object = FindObject(what, true);
  // Text printed with 次ページ goes into a job that stays open for further pages, without the printer
  // dialog.
  const bool nextPage = TrimBlanks(record.Target) == u"次ページ";
  if (!object) {
    const QString text = EvaluateValue(what);
    if (nextPage) {
      // A job begun here starts on its first page; an open one turns to the next.
      const bool open = Job() != nullptr;
      if (!BeginJob()) return;
      if (open) NewPage();
      PrintTextWithMargins(text);
      return;
    }
    // Otherwise the text is a job of its own: choose the printer, print, end. Empty text still
    // produces an empty job.
    if (!ChoosePrinter() || !BeginJob()) return;
    if (!text.isEmpty()) PrintTextWithMargins(text);
    EndPrintJob();
    return;
  }
  QWidget* widget = object->Widget();
  const ObjectKind kind = object->Kind();
  if (kind == ObjectKind::TextBox || kind == ObjectKind::TextArea) {
    if (!ChoosePrinter() || !BeginJob()) return;
    // Screen fonts are sized in pixels at 96 per inch; on paper they keep their size in points.
    QFont font = widget->font();
    if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    Job()->Painter->setFont(font);
    Job()->Painter->setPen(widget->palette().color(QPalette::Text));
    // The object's kind tells the widget class, which is why static_cast is used here.
    const QString text = kind == ObjectKind::TextBox ? static_cast<QLineEdit*>(widget)->text()
                                                     : static_cast<QPlainTextEdit*>(widget)->toPlainText();
    PrintTextWithMargins(text);
    EndPrintJob();
  } else if (kind == ObjectKind::RichText) {
    if (!ChoosePrinter() || !BeginJob()) return;
    auto* rich = static_cast<QTextEdit*>(widget);
    // A clone is drawn so that the widget's own document is untouched; it is drawn from the
    // painter's origin, the paper's corner.
    QTextDocument* copy = rich->document()->clone();
    copy->drawContents(Job()->Painter.get());
    delete copy;
    EndPrintJob();
  } else if (kind == ObjectKind::Grid) {
    if (!ChoosePrinter() || !BeginJob()) return;
    PrintGridCells(*static_cast<QTableWidget*>(widget));
    EndPrintJob();
  } else if (object->IsWindow() || kind == ObjectKind::Picture || kind == ObjectKind::Image) {
    if (!ChoosePrinter() || !BeginJob()) return;
    // A window prints its client area, grabbed as a pixmap.
    QWidget* source = object->IsWindow() ? static_cast<ScriptWindow*>(object)->Client() : widget;
    PrintPicture(source->grab());
    EndPrintJob();
  } else {
    ShowError(Message::CannotPrintObject, Icon::Warning, ObjectName(object).isEmpty() ? what : ObjectName(object));
  }
}

const QStringList& PaperNames() {
  static const QStringList names{QStringLiteral("レター"), QStringLiteral("Ａ３"), QStringLiteral("Ａ４"),
                                 QStringLiteral("Ａ５"), QStringLiteral("Ｂ４"), QStringLiteral("Ｂ５")};
  return names;
}
// The codes line up with the entries of PaperNames. For example, "A4" widens to Ａ４, index 2, which
// is code 9.
constexpr int kPaperCodes[] = {1, 8, 9, 11, 12, 13};

bool PrinterProperty(PropertyMode mode, ScriptObject& printer, const PropertyItem& item, QString& result) {
  PrinterSettings& settings = Settings();
  const QString& name = item.Item;
  const int n = static_cast<int>(item.Number);
  if (mode == PropertyMode::Get) {
    // Orientations other than 1 and 2 are reported as their number.
    if (name == u"用紙方向") result = settings.Orientation == 1 ? QStringLiteral("縦") : settings.Orientation == 2 ? QStringLiteral("横") : QString::number(settings.Orientation);
    else if (name == u"用紙サイズ") {
      static const char16_t* const kNames[] = {u"レター", u"A3", u"A4", u"A5", u"B4", u"B5"};
      // Codes with no name are reported as the number itself.
      result = QString::number(settings.PaperSize);
      for (int i = 0; i < 6; ++i)
        if (kPaperCodes[i] == settings.PaperSize) result = QString::fromUtf16(kNames[i]);
    } else if (name == u"プリンタ名") result = PrinterNames().value(settings.Number - 1);
    else if (name == u"ポート") result = settings.Number == 1 ? QStringLiteral("FILE:") : QString();
    else if (name == u"モノクロ") result = settings.Monochrome ? QStringLiteral("-1") : QStringLiteral("0");
    else if (name == u"現在ページ") result = QString::number(Job() ? Job()->Page : 1);
    else if (name == u"両面印刷") result = QString::number(settings.Duplex);
    else if (name == u"部数") result = QString::number(settings.Copies);
    else if (name == u"解像度") result = QString::number(settings.Quality);
    else if (name == u"倍率") result = QString::number(settings.Zoom);
    else if (name == u"余白") {
      const int32_t* m = Margins();
      result = QStringLiteral("%1,%2,%3,%4").arg(m[0]).arg(m[1]).arg(m[2]).arg(m[3]);
    } else if (name == u"一覧") result = PrinterNames().join(u',');
    else return false;
    return true;
  }
  if (name == u"番号") {
    if (n < 1 || n > PrinterCount()) {
      ShowError(Message::BadPrinterNumber, Icon::Warning);
    } else {
      SelectPrinter(n);
      printer.Settings.Unit = 0;  // a printer chosen by number draws in pixels
    }
  } else if (name == u"用紙方向") {
    const QString word = TrimBlanks(item.Value);
    // Accepts 縦 or 横, or else takes the item's number.
    settings.Orientation = word == u"縦" ? 1 : word == u"横" ? 2 : n;
  } else if (name == u"用紙サイズ") {
    const int index = static_cast<int>(PaperNames().indexOf(ToFullWidth(TrimBlanks(item.Value))));
    settings.PaperSize = index >= 0 ? kPaperCodes[index] : n;
  } else if (name == u"モノクロ") settings.Monochrome = n == 1;
  else if (name == u"両面印刷") settings.Duplex = static_cast<int16_t>(n);
  else if (name == u"部数") settings.Copies = qMax(1, n);
  else if (name == u"解像度") settings.Quality = n;
  else if (name == u"倍率") settings.Zoom = n;
  else if (name == u"余白") {
    const QStringList items = ValueItems(item);
    // Up to four comma-separated values are taken in order; missing ones leave the margin they
    // would set unchanged.
    for (int i = 0; i < 4 && i < items.size(); ++i) CommonDialog().PrintMargins[i] = ItemInt16(items, i);
  } else return false;
  return true;
}

// The paper of the current settings in pixels at 96 per inch, turned for landscape.
QSize PaperPixels() {
  const PrinterSettings& settings = Settings();
  // For example, A4 at 96 per inch is about 794 by 1123 pixels; landscape swaps the two.
  QSize size = PageSizeOf(settings.PaperSize).sizePixels(96);
  if (settings.Orientation == 2) size.transpose();
  return size;
}

bool PageHasDrawing(ClientArea& page) {
  Surface& surface = page.Drawing();
  if (!surface.HasImage()) return false;
  const QImage& image = surface.Image();
  const QRgb blank = surface.Background().rgb();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000) != (blank | 0xFF000000)) return true;
  }
  return false;
}

// What was drawn on the printer's page goes onto the job's page, over what was printed there.
void FlushPage() {
  ClientArea* page = Page().get();
  if (!page || !PageHasDrawing(*page)) return;
  // Drawing alone can open a job when none is open.
  if (!BeginJob()) return;
  PrintJob& job = *Job();
  const QRectF paper = job.Printer->pageLayout().fullRectPixels(job.Printer->resolution());
  const QImage& image = page->Drawing().Image();
  const QRect drawn(QPoint(0, 0), page->size());
  // The page image is scaled to the paper's width with its proportions kept. For example, 794 by
  // 1123 pixels on a paper 9921 dots wide is drawn about 14032 dots high.
  job.Painter->drawImage(QRectF(paper.topLeft(), QSizeF(paper.width(), paper.width() * drawn.height() / drawn.width())),
                         image, drawn);
  // Clearing the page keeps the same drawing from being flushed again onto the next page.
  page->Drawing().Clear();
}

const CommandBinding kCommands[] = {
    {u"印刷", CmdPrint},
};

}  // namespace

QPageSize PageSizeOf(int code) {
  switch (code) {
    case 1: return QPageSize(QPageSize::Letter);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::B4);
    case 13: return QPageSize(QPageSize::B5);
    // Code 9 and every unknown code give A4.
    default: return QPageSize(QPageSize::A4);
  }
}

int PaperCodeOf(const QPageSize& size, int otherwise) {
  for (int code : kPaperCodes)
    if (PageSizeOf(code).isEquivalentTo(size)) return code;
  // Gives otherwise when no known code has an equivalent size.
  return otherwise;
}

bool RunPageSetup() {
  PrinterSettings& settings = Settings();
  int32_t* margins = CommonDialog().PrintMargins;
  PageSetupRequest page;
  page.PaperSize = settings.PaperSize;
  page.Orientation = settings.Orientation;
  for (int i = 0; i < 4; ++i) page.Margins[i] = margins[i];
  // On cancel, the paper, orientation and margins stay as they were.
  if (!CurrentPrompts().PageSetup(page)) return false;
  settings.PaperSize = page.PaperSize;
  settings.Orientation = page.Orientation;
  for (int i = 0; i < 4; ++i) margins[i] = page.Margins[i];
  return true;
}

int PrinterCount() { return static_cast<int>(PrinterNames().size()); }

bool SelectPrinter(int number) {
  // An out-of-range number gives false and keeps the current printer.
  if (number < 1 || number > PrinterCount()) return false;
  Settings().Number = number;
  return true;
}

ClientArea* PrinterPage() {
  std::unique_ptr<ClientArea>& page = Page();
  if (!page) {
    page = std::make_unique<ClientArea>(nullptr);
    // The page is made on first use and is never shown on screen, but it can still be drawn on.
    page->setAttribute(Qt::WA_DontShowOnScreen);
  }
  // The page follows the paper and orientation settings each time it is asked for.
  if (page->size() != PaperPixels()) {
    // A widget never shown hears of its size only when shown: the surface is told here.
    page->resize(PaperPixels());
    page->Drawing().SetWidgetSize(PaperPixels());
  }
  return page.get();
}

void EndPrintJob() {
  // The last drawing is flushed before the job leaves Job(). Ending the painter completes the
  // output, and the printer goes when the local unique_ptr leaves scope.
  FlushPage();
  std::unique_ptr<PrintJob> job = std::move(Job());
  if (job && job->Painter) job->Painter->end();
}

void ReleasePrinting() {
  EndPrintJob();
  Page().reset();
  // Printer, paper and the other settings go back to their defaults. The margins, kept in the
  // common dialog state, are not reset here.
  Settings() = PrinterSettings{};
}

void BindPrinting() {
  BindCommands(kCommands);
  RegisterPlatformProperties(ObjectKind::Printer, PrinterProperty, {QStringLiteral("番号")});
}

}  // namespace vesko
