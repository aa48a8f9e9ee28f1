// Messages between programs: the store's channel files (names that cannot leave the folder, the
// private folder, stamps that always grow) and a script's side (own texts, texts sent within one
// millisecond, the length limit, the clean-up and the report when communication is off).
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "engine/engine_state.h"
#include "engine/variables.h"
#include "engine/vesk.h"
#include "platform/prompts.h"
#include "system/message_store.h"
#include "system/messaging.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }

// Owner read, write and search form the mode a private folder keeps; kOthers gathers every group
// and other bit, none of which may remain.
constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Every path below `root`, relative to it.
QStringList Tree(const QString& root) {
  // Lists files, folders and hidden entries recursively, without descending through symbolic
  // links, so a link's target is not walked through it.
  QStringList paths;
  QDir dir(root);
  for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    paths << info.fileName();
    if (info.isDir() && !info.isSymLink())
      for (const QString& inner : Tree(info.filePath())) paths << info.fileName() + u'/' + inner;
  }
  return paths;
}

// A clock stuck at 1000 ms, so any growth in the stamps has to come from the store rather than
// from time.
int64_t FixedClock() { return 1000; }

class MessageStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir runtime_;
  // The folder is not created here; the store makes it on its first Put, and the tree count below
  // relies on that.
  QString folder_ = runtime_.path() + QStringLiteral("/vesko");
};

TEST_F(MessageStoreTest, NoChannelNameLeavesTheFolder) {
  MessageStore store(folder_);
  // These are parent steps, separators of either platform, absolute paths, dot names, the empty
  // name, non-Latin text, a 400-character name, an embedded NUL and a newline. Each must map to a
  // distinct, non-hidden file directly in the folder and still read back its text.
  const QString channels[] = {
      S(u"../x"), S(u"a/b"), S(u"../../etc/passwd"), S(u"/tmp/x"), S(u".."), S(u"."), S(u""),
      S(u"a\\b"), S(u"C:\\x"), S(u"名前"), QString(400, u'x'), QStringView(u"nul\0after", 9).toString(), S(u"x\ny"),
  };
  for (const QString& channel : channels) {
    SCOPED_TRACE(channel.toStdString());
    const QFileInfo file(store.FileFor(channel));
    EXPECT_EQ(file.absolutePath(), QFileInfo(folder_).absoluteFilePath());
    EXPECT_FALSE(file.fileName().startsWith(u'.'));
    ASSERT_TRUE(store.Put(channel, S(u"本文"), S(u"me")).has_value());
    const std::optional<ChannelText> read = store.Read(channel);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Text, S(u"本文"));
  }
  // One file per distinct channel, directly in the folder; no lock or temporary file stays.
  const QStringList tree = Tree(runtime_.path());
  EXPECT_EQ(tree.size(), 1 + static_cast<qsizetype>(std::size(channels))) << tree.join(u' ').toStdString();
  for (const QString& path : tree) {
    if (path == u"vesko") continue;
    EXPECT_TRUE(path.startsWith(QStringLiteral("vesko/")) && path.count(u'/') == 1 && path.endsWith(QStringLiteral(".channel")))
        << path.toStdString();
  }
}

TEST_F(MessageStoreTest, LetterCaseNamesOneChannel) {
  MessageStore store(folder_);
  // Names that differ only in letter case share one file, while a longer name gets its own.
  EXPECT_EQ(store.FileFor(S(u"Chat")), store.FileFor(S(u"cHAT")));
  EXPECT_NE(store.FileFor(S(u"Chat")), store.FileFor(S(u"Chat2")));
}

TEST_F(MessageStoreTest, FolderIsMadePrivate) {
  ASSERT_TRUE(QDir().mkdir(folder_));
  // Group and others start with read and search rights; Put must strip those bits from the folder
  // and from the channel file it writes.
  ASSERT_TRUE(QFile::setPermissions(folder_, kPrivateFolder | QFile::ReadGroup | QFile::ExeGroup |
                                                 QFile::ReadOther | QFile::ExeOther));
  MessageStore store(folder_);
  ASSERT_TRUE(store.Put(S(u"c"), S(u"t"), S(u"me")).has_value());
  EXPECT_FALSE(QFileInfo(folder_).permissions() & kOthers);
  EXPECT_FALSE(QFileInfo(store.FileFor(S(u"c"))).permissions() & kOthers);
}

TEST_F(MessageStoreTest, FolderThatIsALinkIsNotUsed) {
  QTemporaryDir elsewhere;
  // When the folder path is a link to another directory, Put fails and writes nothing into the
  // target.
  ASSERT_TRUE(QFile::link(elsewhere.path(), folder_));
  MessageStore store(folder_);
  EXPECT_FALSE(store.Put(S(u"c"), S(u"t"), S(u"me")).has_value());
  EXPECT_TRUE(Tree(elsewhere.path()).isEmpty());
}

TEST_F(MessageStoreTest, StampsGrowWithinOneMillisecond) {
  // Two processes sharing the folder, with clocks that never move.
  MessageStore first(folder_, FixedClock), second(folder_, FixedClock);
  const int64_t a = first.Put(S(u"c"), S(u"一"), S(u"first")).value();
  const int64_t b = second.Put(S(u"c"), S(u"二"), S(u"second")).value();
  const int64_t c = first.Put(S(u"c"), S(u"二"), S(u"first")).value();
  // Even though the clock never moves, each Put gets a larger stamp than the one before, across
  // two store objects on one folder.
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  const ChannelText latest = first.Read(S(u"c")).value();
  EXPECT_EQ(latest.Time, c);
  EXPECT_EQ(latest.Sender, S(u"first"));
  EXPECT_EQ(latest.Size, 3);  // CP932 bytes of 二, plus one
}

TEST_F(MessageStoreTest, OnlyTheOwnLatestTextIsRemoved) {
  MessageStore mine(folder_), theirs(folder_);
  const int64_t sent = mine.Put(S(u"c"), S(u"mine"), S(u"me")).value();
  theirs.Put(S(u"c"), S(u"theirs"), S(u"them"));
  // Removal names the sender and stamp of its own text, so a later text from another sender stays
  // in place.
  mine.RemoveIfOwn(S(u"c"), S(u"me"), sent);
  EXPECT_EQ(mine.Read(S(u"c"))->Text, S(u"theirs"));

  const int64_t again = mine.Put(S(u"c"), S(u"mine"), S(u"me")).value();
  // When the own text is still the latest, the channel file itself is deleted.
  mine.RemoveIfOwn(S(u"c"), S(u"me"), again);
  EXPECT_FALSE(mine.Read(S(u"c")).has_value());
  EXPECT_FALSE(QFileInfo::exists(mine.FileFor(S(u"c"))));
}

TEST_F(MessageStoreTest, DamagedChannelFileReadsAsNothing) {
  MessageStore store(folder_);
  store.Put(S(u"c"), S(u"t"), S(u"me"));
  // An empty file, a file ending after its first line, and one beginning with a non-numeric line
  // all read as no text.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("12\n"), QByteArray("x\n2\nme\ntext")}) {
    QFile file(store.FileFor(S(u"c")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    EXPECT_FALSE(store.Read(S(u"c")).has_value()) << bytes.toStdString();
  }
}

// Reports keep their number and style instead of being printed.
struct Report {
  int Number;
  int Style;
  QString Text;
};
class RecordingPrompts final : public Prompts {
 public:
  explicit RecordingPrompts(std::vector<Report>& reports) : reports_(reports) {}
  // Records the error number current when the box is shown, with the style and text, and answers
  // Ok; the other dialogs answer as cancelled.
  int MessageBox(const QString& text, const QString&, int style, bool) override {
    reports_.push_back({State().ErrorInfo.Number, style, text});
    return MessageAnswer::Ok;
  }
  std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> OpenFileDialog(const QString&, const QString&) override { return {}; }

 private:
  std::vector<Report>& reports_;
};

// A script listening on channel テスト; its procedure 受信 appends each text it receives to 記録.
class Messaging : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One engine serves the whole suite, and reports are recorded until the suite ends.
    static Vesk engine;
    engine_ = &engine;
    SetPrompts(std::make_unique<RecordingPrompts>(reports_));
  }
  static void TearDownTestSuite() { SetPrompts(MakeConsolePrompts()); }
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    // Each test gets its own runtime folder, and the channel files go below it in vesko, as
    // ChannelFile assumes.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    reports_.clear();
    State().ErrorInfo.Mode = 0;
  }
  void TearDown() override {
    // Turns messaging off, so each test begins with it off.
    EndMessaging();
    qunsetenv("XDG_RUNTIME_DIR");
  }

  static void Listen() {
    engine_->Run(S(u"記録＝「」\n"
                   u"「受信」に通信を「テスト」で開始\n"
                   u"手順は　受信\n"
                   u"  記録＝記録＆プログラム間メッセージ＆「/」\n"
                   u"終わり\n"),
                 0, QString(), true);
    // Status is set after Run returns, the state in which the following RunComnd and PollMessages
    // calls are made.
    State().Status = RunStatus::Running;
  }
  static QString Received() {
    bool missing = false;
    return GetVariableValue(S(u"記録"), missing, QString());
  }
  QString ChannelFile() const { return MessageStore(runtime_.path() + QStringLiteral("/vesko")).FileFor(S(u"テスト")); }

  QTemporaryDir runtime_;
  static inline Vesk* engine_ = nullptr;
  static inline std::vector<Report> reports_;
};

TEST_F(Messaging, OwnTextsAreReceivedEachTimeInOrder) {
  Listen();
  ASSERT_TRUE(MessagingOn());
  // Sent back to back, these mostly share a millisecond; the same text twice is still two texts.
  for (const char16_t* text : {u"一", u"一", u"二"}) {
    engine_->RunComnd(u'「' + S(text) + S(u"」を送信"));
    PollMessages();
  }
  PollMessages();  // nothing new
  // The procedure appends each text and a slash: three sends give three runs, in order, and the
  // function reads back the latest text.
  EXPECT_EQ(Received(), S(u"一/一/二/"));
  EXPECT_EQ(engine_->GetFunc(S(u"プログラム間メッセージ")), S(u"二"));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Messaging, TextFromAnotherProgramRunsTheProcedure) {
  Listen();
  MessageStore other(runtime_.path() + QStringLiteral("/vesko"));
  // A second store on the same folder stands for another program writing to the channel.
  other.Put(S(u"テスト"), S(u"外から"), S(u"other"));
  PollMessages();
  EXPECT_EQ(Received(), S(u"外から/"));
}

TEST_F(Messaging, TextsLongerThan255BytesAreNotSent) {
  Listen();
  // 127 double-byte characters and one single-byte one: 255 bytes; one double-byte more: 257.
  engine_->RunComnd(u'「' + QString(127, u'あ') + S(u"a」を送信"));
  PollMessages();
  engine_->RunComnd(u'「' + QString(128, u'あ') + S(u"a」を送信"));
  PollMessages();
  // The 257-byte text adds nothing to the record.
  EXPECT_EQ(Received(), QString(127, u'あ') + S(u"a/"));
}

TEST_F(Messaging, EndRemovesOnlyTheOwnLatestText) {
  Listen();
  engine_->RunComnd(S(u"「残らない」を送信"));
  ASSERT_TRUE(QFileInfo::exists(ChannelFile()));
  // With its own text still the latest, ending removes the file.
  EndMessaging();
  EXPECT_FALSE(MessagingOn());
  EXPECT_FALSE(QFileInfo::exists(ChannelFile()));

  Listen();
  engine_->RunComnd(S(u"「上書きされる」を送信"));
  MessageStore(runtime_.path() + QStringLiteral("/vesko")).Put(S(u"テスト"), S(u"残る"), S(u"other"));
  // Another program's text came later, so the file stays.
  EndMessaging();
  EXPECT_TRUE(QFileInfo::exists(ChannelFile()));
}

TEST_F(Messaging, SendingWhileOffIsReported) {
  // Listen is not called, so messaging is off. The send is reported as error 90 with a warning
  // icon, and no folder is created.
  engine_->RunComnd(S(u"「x」を送信"));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Number, 90);
  EXPECT_EQ(reports_[0].Style & MessageStyle::IconMask, MessageStyle::Warning);
  EXPECT_TRUE(reports_[0].Text.contains(S(u"Veskoプログラム間通信が有効ではありません。")));
  EXPECT_TRUE(Tree(runtime_.path()).isEmpty());
}

TEST_F(Messaging, StartActsOnlyOnTheWordCommunication) {
  // 音楽 is not the word for communication, so nothing starts and nothing is reported; the quoted
  // 「通信」 does start it.
  engine_->RunComnd(S(u"「受信」に音楽を「テスト」で開始"));
  EXPECT_FALSE(MessagingOn());
  engine_->RunComnd(S(u"「受信」に「通信」を「テスト」で開始"));
  EXPECT_TRUE(MessagingOn());
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
