// The caption and the text of a control, whatever its widget: a button's or label's caption, a
// text box's text, a list's selected entry. Multi-line boxes hold their lines with CR LF on the
// script's side (as every text of the language) and with one break character in the widget, so
// texts and positions are converted at this boundary.
#pragma once
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace vesko {

class ScriptObject;

QString Caption(const QWidget& widget);
void SetCaption(ScriptObject& object, const QString& text);
// 内容: the text of text boxes, lists and grids; the caption of anything else.
QString Content(const QWidget& widget);
void SetContent(ScriptObject& object, const QString& text);

// A script text with CR LF as the widget's text (one break character per line break) and back.
QString ToWidgetText(const QString& text);
QString FromWidgetText(const QString& text);
// Positions in a multi-line box: the script counts a line break as two characters.
int ScriptPosition(const QPlainTextEdit& edit, int position);
int WidgetPosition(const QPlainTextEdit& edit, int position);

// A label that sizes itself to its caption does so again (after a caption or font change).
void FitToCaption(ScriptObject& object);

}  // namespace vesko
