// Sources of events other than windows: messages between programs, and whatever a library
// module can deliver while the script waits. Waits (待機, 休憩, 待て …) poll every active source,
// and the end of a run lets each clean up. A module adds its source when it binds itself, so the
// engine never calls a library or system module by name.
#pragma once

namespace vesko {

struct EventSource {
  bool (*Active)() = nullptr;  // true while something can still arrive
  void (*Poll)() = nullptr;    // delivers what has arrived (runs event procedures)
  void (*EndRun)() = nullptr;  // the top-level run ended
};

void AddEventSource(const EventSource& source);

// Polls every active source.
void PollEventSources();
// True while any source can still deliver something.
bool AnyEventSourceActive();
// The end of a top-level run, for every source.
void EndEventSources();

}  // namespace vesko
