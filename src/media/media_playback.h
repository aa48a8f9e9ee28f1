// 再生, リピート再生, 停止 and 一時停止 of media: wave sounds and MP3 files played directly, MIDI
// files, other media and CDs through media command strings, and the status that repeated
// playback and the pseudo objects read.
#pragma once
#include <QString>

namespace vesko {

// A media command string sent; its error number (0 for success).
int MciSend(const QString& command);
// A media command string sent for its reply; an error is reported (499) unless `quiet`.
QString MciQuery(const QString& command, bool quiet = false);
// Reports 499 with the text of a media error number.
void ReportMediaError(int error);

void StopMedia(int kind);
void PauseMedia(int kind);
// "停止中", "再生中", "一時停止中", another mode word, or empty; -1 is the kind opened last.
QString MediaStatus(int kind, bool quiet = false);
void CheckMediaRepeat();
// 「ＭＩＤＩ」 → 1 … (0 for メディア and anything else).
int MediaKindOf(const QString& name);
// Seconds as minutes and seconds: 65 gives 01:05.
QString FormatMinSec(int64_t seconds);
// Everything closed and reset: the end of a run.
void EndMedia();

}  // namespace vesko
