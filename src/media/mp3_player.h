// The MP3 player of 再生 and the pseudo object ＭＰ３: one file at a time, decoded by libmpg123
// as it plays, with its ID3 version 1 tag read on opening and written by the tag items.
#pragma once
#include <QString>

#include "objects/property_access.h"

namespace vesko {

// Opens `file` (the player it had is released); on failure reports 402, sets mp3UseMci and
// answers false.
bool OpenMp3(const QString& file);
void StartMp3();
void PauseMp3();
void ResumeMp3();
// Stops and releases the player.
void ReleaseMp3();
// Releases the player and forgets its file and settings (the end of a run).
void ResetMp3();
// 0 stopped (or nothing open), 1 playing, 2 paused.
int Mp3State();

bool Mp3Property(PropertyMode mode, const PropertyItem& item, QString& result);

}  // namespace vesko
