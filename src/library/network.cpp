// The network: web pages and files over HTTP through libcurl. Only http and https are spoken,
// certificates are always verified, redirects stay on http/https and are limited, a stalled
// server times out, and a page fetched into memory has a size limit. Addresses shown in reports
// lose any user name and password they carry. Other addresses of ダウンロード, and アップロード, go to
// the plug-in object ＦＴＰ.
#include <QFileInfo>
#include <QSaveFile>

#include "base/codec.h"
#include "base/encodings.h"
#include "base/file_paths.h"
#include "base/kana_width.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/object_host.h"
#include "engine/procedures.h"
#include "engine/registry.h"
#include "library/curl_api.h"
#include "library/network.h"
#include "platform/instances.h"

namespace vesko {

namespace {

constexpr qint64 kMemoryLimit = qint64(256) << 20;  // a page read into a text
constexpr qint64 kFileLimit = qint64(4) << 30;      // a file saved to disk
constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;  // below one byte a second for this long ends the transfer
constexpr long kMaxRedirects = 10;

bool IsWebAddress(const QString& address) {
  const QString lower = address.trimmed().toLower();
  return lower.startsWith(QStringLiteral("http://")) || lower.startsWith(QStringLiteral("https://"));
}

QString UserAgent() {
  const QString path = ExecutablePath();
  const QString name = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
  return name.isEmpty() ? QStringLiteral("ormica") : name;
}

// Where the body goes: into memory, or into an open file.
struct Sink {
  QByteArray Bytes;
  QSaveFile* File = nullptr;
  qint64 Written = 0;
  qint64 Limit = kMemoryLimit;
  bool TooLarge = false;
  bool WriteFailed = false;
};

size_t ReceiveBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const qint64 n = static_cast<qint64>(size * count);
  if (sink->Written + n > sink->Limit) {
    sink->TooLarge = true;
    return 0;
  }
  if (sink->File) {
    if (sink->File->write(data, n) != n) {
      sink->WriteFailed = true;
      return 0;
    }
  } else {
    sink->Bytes.append(data, n);
  }
  sink->Written += n;
  return static_cast<size_t>(n);
}

int ReportProgress(void*, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  if (total > 0) NotifyProgress(static_cast<double>(now), static_cast<double>(total));
  return State().StopRequested ? 1 : 0;
}

// Runs one request into the sink. Reports 204 when the address cannot be reached or answers
// with an error status, 999 when the transfer breaks off; false then.
bool Transfer(const QString& address, const QByteArray* post, Sink& sink, bool report = true) {
  // A quiet transfer (a page the browser shows) reports nothing: the caller shows what it got.
  const auto Report = [report](Message message, int icon, const QString& detail) {
    if (report) ShowError(message, icon, detail);
  };
  const QString shown = ShownAddress(address);
  if (!IsWebAddress(address)) {
    Report(Message::FileNotFound, Icon::Error, shown);
    return false;
  }
  const CurlApi* api = Curl();
  if (!api) {
    Report(Message::Unknown, Icon::Error, QStringLiteral("通信ライブラリを読み込めません。"));
    return false;
  }
  CurlHandle h(*api);
  if (!h.Curl) {
    Report(Message::Unknown, Icon::Error, QStringLiteral("通信を始められません。"));
    return false;
  }
  char problem[CURL_ERROR_SIZE] = {};
  const QByteArray url = address.trimmed().toUtf8();
  const QByteArray agent = UserAgent().toUtf8();
  CURL* c = h.Curl;
  api->easy_setopt(c, CURLOPT_URL, url.constData());
  api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  api->easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  api->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  api->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  api->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  api->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
  api->easy_setopt(c, CURLOPT_ERRORBUFFER, problem);
  api->easy_setopt(c, CURLOPT_WRITEFUNCTION, ReceiveBody);
  api->easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  api->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ReportProgress);
  api->easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  // Always the current copy, never one a cache kept.
  h.Headers = api->slist_append(h.Headers, "Cache-Control: no-cache");
  h.Headers = api->slist_append(h.Headers, "Pragma: no-cache");
  if (post) {
    h.Headers = api->slist_append(h.Headers, "Content-Type: application/x-www-form-urlencoded");
    api->easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    api->easy_setopt(c, CURLOPT_POSTFIELDS, post->constData());
    api->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->size()));
  }
  api->easy_setopt(c, CURLOPT_HTTPHEADER, h.Headers);

  const CURLcode code = api->easy_perform(c);
  long status = 0;
  api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (sink.TooLarge) {
    Report(Message::Unknown, Icon::Error, QStringLiteral("受信するデータが大きすぎます。"));
    return false;
  }
  if (sink.WriteFailed) {
    Report(Message::CannotSave, Icon::Error, sink.File ? sink.File->errorString() : QString());
    return false;
  }
  switch (code) {
    case CURLE_OK: break;
    case CURLE_ABORTED_BY_CALLBACK: return false;  // the script is being stopped
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      Report(Message::FileNotFound, Icon::Error, shown);
      return false;
    default: {
      // The library's own text may quote the address; it never shows the password we strip.
      QString detail = QString::fromUtf8(problem[0] ? problem : api->easy_strerror(code));
      if (detail.contains(QString::fromUtf8(url))) detail.replace(QString::fromUtf8(url), shown);
      Report(Message::Unknown, Icon::Error, detail);
      return false;
    }
  }
  // An error page is not the page asked for.
  if (status >= 400) {
    Report(Message::FileNotFound, Icon::Error, shown);
    return false;
  }
  return true;
}

}  // namespace

QByteArray FetchWebPage(const QString& address, bool& ok) {
  Sink sink;
  ok = Transfer(address, nullptr, sink, false);
  return ok ? sink.Bytes : QByteArray();
}

namespace {

QByteArray HttpGet(const QString& address) {
  Sink sink;
  if (!Transfer(address, nullptr, sink)) return {};
  return sink.Bytes;
}

// A form post: the address (without "http://") is host and path; the data items are joined
// with "&" and sent in the code page.
QByteArray HttpPost(const QString& address, const QString& data) {
  QString rest = address.trimmed();
  rest.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
  const qsizetype slash = rest.indexOf(u'/');
  if (slash <= 0) {
    ShowErrorText(QStringLiteral("アドレスの指定が正しくありません。"), Message::OwnText, Icon::Error);
    return {};
  }
  const QByteArray body = EncodeCp932(SplitNumberList(data).join(u'&'));
  Sink sink;
  if (!Transfer(QStringLiteral("http://") + rest, &body, sink)) return {};
  return sink.Bytes;
}

QString DetectAndDecode(const QByteArray& bytes) {
  const QString lower = DecodeCp932(bytes).toLower();
  const QString marker = QStringLiteral("<meta http-equiv=\"content-type\" content=");
  const QString charset = TextBetween(TextBetween(lower, marker, QStringLiteral(">"), 1),
                                      QStringLiteral("charset="), QStringLiteral("\""), 1);
  if (charset.contains(QStringLiteral("euc-jp"))) return EucToText(bytes);
  if (charset.contains(QStringLiteral("iso-2022-jp"))) return JisToText(bytes);
  return DecodeCp932(bytes);
}

QString DecodeWith(const QByteArray& bytes, const QString& word) {
  static const QString binaryKana = ToHalfWidth(QStringLiteral("バイナリ"));
  const QString folded = ToUpperCase(ToHalfWidth(word));
  if (folded == u"EUC") return EucToText(bytes);
  if (folded == u"JIS") return JisToText(bytes);
  if (folded == u"UTF8") return Utf8ToText(bytes, QString());
  if (folded == u"BINARY" || folded == binaryKana) return BytesToList(bytes);
  return DecodeCp932(bytes);
}

void HttpDownloadFunction(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  if (State().RestrictedMode) {
    call.Result.clear();
    return;
  }
  const QString data = args.Text(2);
  const QByteArray bytes = data.isEmpty() ? HttpGet(args.Text(0)) : HttpPost(args.Text(0), data);
  const QString word = args.Text(1);
  call.Result = word.isEmpty() ? DetectAndDecode(bytes) : DecodeWith(bytes, word);
}

// Transfers other than HTTP belong to the plug-in object ＦＴＰ: it gets the verb and the "を"
// text as written (and reads the "に" text from the statement itself).
void HandToFtp(const StatementRecord& record) {
  if (Host().RunPluginCommand(QStringLiteral("ＦＴＰ"), record.Verb, record.Operand) ==
      ObjectHost::PluginAnswer::NotPlugin)
    ReportNotAvailable(record.Verb);
}

}  // namespace


void CmdDownload(StatementRecord& record, ExecContext&) {
  const QString address = EvaluateValue(record.Operand);
  if (!address.trimmed().startsWith(QStringLiteral("http:"), Qt::CaseInsensitive) &&
      !address.trimmed().startsWith(QStringLiteral("https:"), Qt::CaseInsensitive)) {
    HandToFtp(record);
    return;
  }
  const QString path = NativePath(EvaluateValue(record.Target));
  // Written beside the target and renamed over it at the end, so a broken transfer leaves the
  // old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    ShowError(Message::CannotSave, Icon::Error, file.errorString());
    return;
  }
  Sink sink;
  sink.File = &file;
  sink.Limit = kFileLimit;
  if (!Transfer(address, nullptr, sink) || sink.Written == 0) {
    file.cancelWriting();
    return;
  }
  if (!file.commit()) ShowError(Message::CannotSave, Icon::Error, file.errorString());
}

void CmdUpload(StatementRecord& record, ExecContext&) { HandToFtp(record); }

namespace {
const CommandBinding kCommands[] = {
    {u"ダウンロード", CmdDownload},
    {u"アップロード", CmdUpload},
};
}  // namespace

void BindNetwork() {
  static const FunctionBinding bindings[] = {{u"ＨＴＴＰでダウンロード", HttpDownloadFunction}};
  BindFunctions(bindings);
  BindCommands(kCommands);
}

}  // namespace vesko
