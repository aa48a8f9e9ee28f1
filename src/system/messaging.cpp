// This process's side of a channel between programs: listening ("開始" with 通信), sending
// ("送信"), polling while the script waits, and the clean-up at the end of a run. The channel
// itself lives in the message store, shared with the other processes.
#include "system/messaging.h"

#include <map>
#include <memory>
#include <utility>

#include "base/codec.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/event_sources.h"
#include "engine/functions.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/registry.h"
#include "system/message_store.h"

namespace vesko {
namespace {

constexpr char16_t kNotEnabledText[] = u"Veskoプログラム間通信が有効ではありません。";
// The longest text a channel carries, in CP932 bytes; a longer one is not sent.
constexpr int kMostTextBytes = 255;

struct SentText {
  QString Channel;
  int64_t Time = 0;
};

struct Communication {
  bool On = false;
  QString Channel;
  QString Handler;  // the procedure run when a text arrives
  QString Message;  // the text received last
  // The text read last, known by its time stamp and sender: a new one differs in either.
  int64_t LastTime = 0;
  QString LastSender;
  std::unique_ptr<MessageStore> Store;
  // The latest text this process put on each channel, by channel file; removed at the end when
  // nobody has replaced it.
  std::map<QString, SentText> Sent;
};

Communication& Comm() {
  static Communication communication;
  return communication;
}

void SendMessageText(const QString& textIn) {
  Communication& c = Comm();
  if (!c.On || !c.Store) return;  // evaluating the text may have ended the run
  // A text ends at its first NUL character.
  const qsizetype nul = textIn.indexOf(QChar(0));
  const QString text = nul < 0 ? textIn : textIn.left(nul);
  if (Cp932ByteLength(text) > kMostTextBytes) return;
  const std::optional<int64_t> time = c.Store->Put(c.Channel, text, ProcessSenderName());
  if (time) c.Sent[c.Store->FileFor(c.Channel)] = SentText{c.Channel, *time};
}

// The procedure's name as written, also when written as a literal (「受信」).
QString HandlerName(const QString& target) {
  if (target.size() >= 2 && target.front() == u'「' && target.back() == u'」' &&
      target.indexOf(u'「', 1) < 0)
    return target.mid(1, target.size() - 2);
  return target;
}

void StartCommunication(StatementRecord& record) {
  Communication& c = Comm();
  const QString handler = HandlerName(record.Target);
  const QString channelText = BoundExtras(record, {u"で"})[0];  // a copy: evaluating may rebind
  const QString channel = EvaluateValue(channelText);
  if (!c.Store) c.Store = std::make_unique<MessageStore>(MessageStore::DefaultFolder());
  c.Handler = handler;
  c.Channel = channel;
  c.On = true;
}

// The uses of "開始", told apart by the を argument; one that is not listed does nothing.
struct StartUse {
  const char16_t* Operand;
  void (*Start)(StatementRecord& record);
};
constexpr StartUse kStartUses[] = {
    {u"通信", StartCommunication},
};

void FnMessage(FunctionCall& call) { call.Result = Comm().Message; }

constexpr FunctionBinding kBindings[] = {
    {u"プログラム間メッセージ", FnMessage},
};

}  // namespace

void PollMessages() {
  Communication& c = Comm();
  if (!c.On || !c.Store) return;
  const std::optional<ChannelText> latest = c.Store->Read(c.Channel);
  if (!latest || (latest->Time == c.LastTime && latest->Sender == c.LastSender)) return;
  c.Message = latest->Text;
  c.LastTime = latest->Time;
  c.LastSender = latest->Sender;
  const QString handler = c.Handler;  // the handler may start communication anew
  if (!handler.isEmpty()) CallProcedure(handler, QString(), true, nullptr);
}

void EndMessaging() {
  Communication& c = Comm();
  if (c.Store)
    for (const auto& [file, sent] : c.Sent) c.Store->RemoveIfOwn(sent.Channel, ProcessSenderName(), sent.Time);
  c.Sent.clear();
  c.Store.reset();
  c.On = false;
}

bool MessagingOn() { return Comm().On; }

void CmdStart(StatementRecord& record, ExecContext&) {
  const QString& operand = record.Operand;
  // The word as written, or quoted.
  const bool quoted = operand.size() >= 2 && operand.front() == u'「' && operand.back() == u'」';
  const QStringView word = quoted ? QStringView(operand).mid(1, operand.size() - 2) : QStringView(operand);
  for (const StartUse& use : kStartUses) {
    if (word == QStringView(use.Operand)) {
      use.Start(record);
      return;
    }
  }
}

void CmdSend(StatementRecord& record, ExecContext&) {
  if (!Comm().On) {
    ShowErrorText(QString::fromUtf16(kNotEnabledText), Message::OwnText, Icon::Warning);
    return;
  }
  SendMessageText(EvaluateValue(QString(record.Operand)));
}

namespace {
const CommandBinding kCommands[] = {
    {u"開始", CmdStart},
    {u"送信", CmdSend},
};
}  // namespace

void BindMessaging() {
  AddEventSource({&MessagingOn, &PollMessages, &EndMessaging});
  BindFunctions(kBindings);
  BindCommands(kCommands);
}

}  // namespace vesko
