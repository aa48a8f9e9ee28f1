// The registered event sources.
#include "engine/event_sources.h"

#include <vector>

namespace vesko {
namespace {

// Built on first call, so a module can add its source during any binding without depending on
// static initialisation order.
std::vector<EventSource>& Sources() {
  static std::vector<EventSource> sources;
  return sources;
}

}  // namespace

// Skips a source whose three pointers all match one already added, so binding twice registers it
// once.
void AddEventSource(const EventSource& source) {
  for (const EventSource& s : Sources())
    if (s.Poll == source.Poll && s.Active == source.Active && s.EndRun == source.EndRun) return;
  Sources().push_back(source);
}

// A source without Active is always polled.
void PollEventSources() {
  for (const EventSource& s : Sources())
    if (s.Poll && (!s.Active || s.Active())) s.Poll();
}

// A source without Active never counts here.
bool AnyEventSourceActive() {
  for (const EventSource& s : Sources())
    if (s.Active && s.Active()) return true;
  return false;
}

void EndEventSources() {
  for (const EventSource& s : Sources())
    if (s.EndRun && (!s.Active || s.Active())) s.EndRun();
}

}  // namespace vesko
