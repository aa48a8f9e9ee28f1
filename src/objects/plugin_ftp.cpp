// The FTP class: the protocol's entries over the transfers of library/ftp_transfer.
#include "objects/plugin_ftp.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "base/file_paths.h"
#include "base/messages.h"
#include "library/curl_api.h"
#include "library/ftp_transfer.h"

namespace vesko {
namespace {

// The plug-in's object: what the script set, and the text last handed back. The interface sees
// it as the opaque vesko_object.
struct FtpObject {
  // Null until SetVeskClass runs; until then evaluation and argument reading give empty texts and
  // reports are dropped.
  const vesko_host* Host = nullptr;
  FtpLogin Login;
  QString Name;
  // Holds the UTF-8 bytes whose pointer GetData and RunFunc return, so that pointer stays valid
  // only until the next answer of the same object.
  QByteArray Answer;
};

// Only valid for pointers made by Create, which hands out an FtpObject under the opaque type.
FtpObject& Of(vesko_object* object) { return *reinterpret_cast<FtpObject*>(object); }

QString Evaluated(const FtpObject& ftp, const QString& text) {
  // Blank text is not evaluated and gives an empty text.
  if (!ftp.Host || text.trimmed().isEmpty()) return {};
  return QString::fromUtf8(ftp.Host->evaluate(text.toUtf8().constData()));
}

QString Argument(const FtpObject& ftp, const char* particle) {
  return ftp.Host ? QString::fromUtf8(ftp.Host->statement_argument(particle)) : QString();
}

void Report(const FtpObject& ftp, Message number, const QString& detail = QString()) {
  if (ftp.Host) ftp.Host->report(MessageNumber(number), nullptr, detail.toUtf8().constData(), VESKO_ICON_ERROR);
}

// The last part of an address's path ("a.txt" of ftp://host/d/a.txt).
QString RemoteFileName(const QString& address) { return QFileInfo(QUrl(address).path()).fileName(); }

void Download(FtpObject& ftp, const QString& noun) {
  const QString address = Evaluated(ftp, noun).trimmed();
  // The target file comes from the statement's に particle.
  QString file = Evaluated(ftp, Argument(ftp, "に"));
  if (file.isEmpty()) file = RemoteFileName(address);
  const QString shown = ShownAddress(address);
  // An address ending in a slash has no file name, so with no target given the download is
  // reported as failed before any transfer.
  if (file.isEmpty()) {
    Report(ftp, Message::FtpDownloadFailed, shown);
    return;
  }
  // A stopped transfer is not an error and reports nothing; each failure kind maps to its own
  // message.
  switch (FtpDownload(address, NativePath(file), ftp.Login)) {
    case FtpOutcome::Done: case FtpOutcome::Stopped: break;
    case FtpOutcome::ConnectFailed: Report(ftp, Message::FtpConnectFailed); break;
    case FtpOutcome::LocalFailed: Report(ftp, Message::CannotSave, file); break;
    case FtpOutcome::NoLibrary: Report(ftp, Message::Unknown, QStringLiteral("通信ライブラリを読み込めません。")); break;
    case FtpOutcome::BadAddress: case FtpOutcome::RemoteFailed: Report(ftp, Message::FtpDownloadFailed, shown); break;
  }
}

void Upload(FtpObject& ftp, const QString& noun) {
  const QString file = Evaluated(ftp, noun);
  QString address = Evaluated(ftp, Argument(ftp, "に")).trimmed();
  // Into a folder: under the file's own name.
  if (address.endsWith(u'/')) address += QFileInfo(NativePath(file)).fileName();
  switch (FtpUpload(NativePath(file), address, ftp.Login)) {
    case FtpOutcome::Done: case FtpOutcome::Stopped: break;
    case FtpOutcome::ConnectFailed: Report(ftp, Message::FtpConnectFailed); break;
    // On upload a local failure means the file could not be read, hence file-not-found rather than
    // the download's cannot-save.
    case FtpOutcome::LocalFailed: Report(ftp, Message::FileNotFound, file); break;
    case FtpOutcome::NoLibrary: Report(ftp, Message::Unknown, QStringLiteral("通信ライブラリを読み込めません。")); break;
    case FtpOutcome::BadAddress: case FtpOutcome::RemoteFailed: Report(ftp, Message::FtpUploadFailed); break;
  }
}

const char* Answer(FtpObject& ftp, const QString& text) {
  ftp.Answer = text.toUtf8();
  return ftp.Answer.constData();
}

vesko_object* Create() { return reinterpret_cast<vesko_object*>(new FtpObject); }
void Destroy(vesko_object* ftp) { delete &Of(ftp); }
void SetVeskClass(vesko_object* ftp, const vesko_host* host) { Of(ftp).Host = host; }

// Answers 0 for a known item and 1 for an unknown one; パッシブ takes the number, the other items take
// the text.
int SetData(vesko_object* object, const char* item, const char* value, double number, const char*) {
  FtpObject* ftp = &Of(object);
  const QString name = QString::fromUtf8(item);
  // Both spellings name the same login user.
  if (name == u"ユーザー" || name == u"ユーザ") ftp->Login.User = QString::fromUtf8(value);
  else if (name == u"パスワード") ftp->Login.Password = QString::fromUtf8(value);
  else if (name == u"パッシブ") ftp->Login.Passive = number != 0;
  else if (name == u"オブジェクト名") ftp->Name = QString::fromUtf8(value);
  else return 1;
  return 0;
}

const char* GetData(vesko_object* object, const char* item) {
  FtpObject* ftp = &Of(object);
  const QString name = QString::fromUtf8(item);
  if (name == u"ユーザー" || name == u"ユーザ") return Answer(*ftp, ftp->Login.User);
  // A password goes to the server and nowhere else.
  if (name == u"パスワード") return "";
  if (name == u"パッシブ") return ftp->Login.Passive ? "1" : "0";
  if (name == u"オブジェクト名") return Answer(*ftp, ftp->Name);
  // Unknown items answer "True".
  return "True";
}

int RunCmd(vesko_object* object, const char* verb, const char* noun) {
  FtpObject* ftp = &Of(object);
  const QString command = QString::fromUtf8(verb);
  // Matching is by containment, so any verb containing ダウンロード downloads; it is checked before
  // アップロード.
  if (command.contains(QStringLiteral("ダウンロード"))) Download(*ftp, QString::fromUtf8(noun));
  else if (command.contains(QStringLiteral("アップロード"))) Upload(*ftp, QString::fromUtf8(noun));
  else return 1;
  return 0;
}

const char* RunFunc(vesko_object* object, const char* name, const char* arguments) {
  FtpObject* ftp = &Of(object);
  // Functions other than 一覧 answer "True" without doing anything.
  if (QString::fromUtf8(name) != u"一覧") return "True";
  const QString address = Evaluated(*ftp, QString::fromUtf8(arguments)).trimmed();
  QStringList names;
  switch (FtpList(address, ftp->Login, names)) {
    case FtpOutcome::Done: case FtpOutcome::Stopped: break;
    case FtpOutcome::ConnectFailed: Report(*ftp, Message::FtpConnectFailed); break;
    default: Report(*ftp, Message::FtpDownloadFailed, ShownAddress(address)); break;
  }
  // Whatever names were gathered are answered even after a reported failure, joined with CR LF,
  // one a line.
  return Answer(*ftp, names.join(QStringLiteral("\r\n")));
}

}  // namespace

const vesko_plugin_class* FtpPluginClass() {
  // Static, so the returned pointer stays valid for the whole run; the entries follow the order of
  // vesko_plugin_class.
  static const vesko_plugin_class type = {
      VESKO_PLUGIN_API_VERSION, sizeof(vesko_plugin_class), Create, Destroy, SetVeskClass,
      nullptr,  // a program type: it takes no picture
      SetData, GetData, RunCmd, RunFunc,
  };
  return &type;
}

}  // namespace vesko
