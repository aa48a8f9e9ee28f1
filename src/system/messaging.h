// Messages between running programs over a named channel.
#pragma once

namespace vesko {

// Reads a new text of the channel, when one arrived, and runs the script's handler.
void PollMessages();
// At the end of a run, while communication is on: removes the channel's state.
void EndMessaging();
bool MessagingOn();

}  // namespace vesko
