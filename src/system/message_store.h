// The shared store that carries the channels between programs: one file per channel in a
// private (0700) folder, $XDG_RUNTIME_DIR/vesko/. The file name is a digest of the channel name,
// so no name, whatever it holds ("../x", "a/b"), can point outside the folder. A channel holds
// only its latest text; a writer replaces the file by atomic rename under the channel's lock, so
// a reader never sees half a text and needs no lock. Every text gets a time stamp larger than
// the one it replaces, so two texts sent within one millisecond still differ.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace vesko {

// What a channel holds: the latest text, its length in CP932 bytes plus one (the size a reader
// of the old wire format allocates), when it was sent and by whom.
struct ChannelText {
  QString Text;
  int64_t Size = 0;
  int64_t Time = 0;
  QString Sender;
};

class MessageStore {
 public:
  using Clock = int64_t (*)();  // milliseconds

  // An empty folder means no store: every write fails, every read finds nothing.
  explicit MessageStore(QString folder, Clock clock = nullptr);

  // $XDG_RUNTIME_DIR/vesko (Qt's private fallback when the variable is unset or unsuitable).
  static QString DefaultFolder();

  const QString& Folder() const { return folder_; }
  // The file that holds the channel; names differing only in letter case share it.
  QString FileFor(const QString& channel) const;

  // Makes `text` the channel's latest; its time stamp, or nullopt when it could not be written.
  std::optional<int64_t> Put(const QString& channel, const QString& text, const QString& sender);
  // The channel's latest text; nullopt when there is none or the file cannot be read.
  std::optional<ChannelText> Read(const QString& channel) const;
  // Removes the channel's text when it is still the one `sender` put there at `time`: a text
  // another program sent since must not be lost to a receiver that has not read it yet.
  void RemoveIfOwn(const QString& channel, const QString& sender, int64_t time);

 private:
  bool EnsureFolder();

  QString folder_;
  Clock clock_;
  bool folderReady_ = false;
  int64_t lastStamp_ = 0;  // the largest stamp this process gave out
};

// A name for this process as a sender, unique among the processes that share the store.
const QString& ProcessSenderName();

}  // namespace vesko
