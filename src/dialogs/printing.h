// Printing (印刷) and the printer object (プリンタ). Printer 1 is always the built-in "PDF"
// printer, whose every job becomes a file 印刷1.pdf, 印刷2.pdf … in the user's documents folder;
// the system's printers follow it. A job stays open across ⟦…を次ページに印刷⟧ and ends with the
// next plain 印刷 or with the run, so a PDF is never left half-written.
#pragma once
#include <QPageSize>
#include <QString>

namespace vesko {

class ClientArea;

// How many printers there are (the PDF printer and the system's), and choosing one (1-based).
int PrinterCount();
bool SelectPrinter(int number);
// The paper of a 用紙サイズ number (1 letter, 8 A3, 9 A4, 11 A5, 12 B4, 13 B5; others A4), and the
// number of a paper (`otherwise` for a paper without one).
QPageSize PageSizeOf(int code);
int PaperCodeOf(const QPageSize& size, int otherwise);
// The page setup dialog (ページ設定) over the current printer's paper and the margins; false when
// cancelled.
bool RunPageSetup();
// Ends an open job: its file is complete.
void EndPrintJob();
// The printer's page as a drawing surface (⟦場所は、プリンタ⟧), made on first use at 96 pixels per
// inch for the paper and orientation set. What is drawn there goes onto the job's current page
// when the page is turned (次ページ) or the job ends; a job is begun for it when none is open.
ClientArea* PrinterPage();
// The end of a run: the job ends and the printer settings start afresh.
void ReleasePrinting();

}  // namespace vesko
