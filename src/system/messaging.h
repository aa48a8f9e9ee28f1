// Messages between running programs over a named channel: "開始" with 通信 listens on a channel
// and names the procedure to run when a text arrives, "送信" puts a text on it, the function
// プログラム間メッセージ gives the text received last. The channel is a file of the message
// store (system/message_store.h); receiving is polled whenever the script waits.
#pragma once

namespace vesko {

// Reads a new text of the channel, when one arrived, and runs the script's handler.
void PollMessages();
// At the end of a run, while communication is on: removes the channel's state.
void EndMessaging();
bool MessagingOn();

}  // namespace vesko
