// FTP transfers.
#include "library/ftp_transfer.h"

#include <QFile>
#include <QSaveFile>

#include "engine/engine_state.h"
#include "engine/object_host.h"
#include "engine/procedures.h"
#include "library/curl_api.h"

namespace vesko {
namespace {

// Limit for setting up the connection, given to CURLOPT_CONNECTTIMEOUT below; running out ends in
// CURLE_OPERATION_TIMEDOUT, which Run reports as ConnectFailed.
constexpr long kConnectSeconds = 30;
// Paired with a speed limit of 1 byte per second: a transfer that moves less than that for 60
// seconds in a row is ended by libcurl as a timeout.
constexpr long kStallSeconds = 60;
// 16 << 20 is 16,777,216 bytes, the most a listing may collect in Local::Bytes.
constexpr qint64 kListingLimit = qint64(16) << 20;

bool IsFtpAddress(const QString& address) {
  const QString lower = address.trimmed().toLower();
  return lower.startsWith(QStringLiteral("ftp://")) || lower.startsWith(QStringLiteral("ftps://"));
}

// A download sets Save, an upload sets Read, and a listing sets neither, which sends Receive to
// Bytes. Failed marks a local read or write fault.
struct Local {
  QSaveFile* Save = nullptr;  // a download
  QFile* Read = nullptr;      // an upload
  QByteArray Bytes;           // a listing
  bool Failed = false;
};

// Write callback: returning anything other than size*count makes libcurl stop with
// CURLE_WRITE_ERROR.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* local = static_cast<Local*>(user);
  const auto n = static_cast<qint64>(size * count);
  if (local->Save) {
    if (local->Save->write(data, n) != n) {
      local->Failed = true;
      return 0;
    }
  } else {
    // Past the cap, 0 is returned without setting Failed; the resulting CURLE_WRITE_ERROR still
    // maps to LocalFailed.
    if (local->Bytes.size() + n > kListingLimit) return 0;
    local->Bytes.append(data, n);
  }
  return static_cast<size_t>(n);
}

// Read callback: a return of 0 at end of file ends the upload, and CURL_READFUNC_ABORT stops it
// with CURLE_ABORTED_BY_CALLBACK.
size_t Send(char* buffer, size_t size, size_t count, void* user) {
  auto* local = static_cast<Local*>(user);
  const qint64 n = local->Read->read(buffer, static_cast<qint64>(size * count));
  if (n < 0) {
    local->Failed = true;
    return CURL_READFUNC_ABORT;
  }
  return static_cast<size_t>(n);
}

// Windows stay responsive during a transfer, and a stop request ends it.
int Progress(void*, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
  // Download totals are used first; a total of 0 means the size is not known yet, so no progress
  // is shown for that side.
  if (downTotal > 0) NotifyProgress(static_cast<double>(downNow), static_cast<double>(downTotal));
  else if (upTotal > 0) NotifyProgress(static_cast<double>(upNow), static_cast<double>(upTotal));
  PumpEvents();
  // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which becomes Stopped.
  return State().StopRequested ? 1 : 0;
}

// The address is checked here as well because FtpList calls Run without checking it first.
FtpOutcome Run(const QString& address, const FtpLogin& login, Local& local, bool upload, bool listing) {
  if (!IsFtpAddress(address)) return FtpOutcome::BadAddress;
  const CurlApi* api = Curl();
  if (!api) return FtpOutcome::NoLibrary;
  CurlHandle h(*api);
  if (!h.Curl) return FtpOutcome::NoLibrary;
  // The byte arrays stay alive until after easy_perform, so every string option points at valid
  // memory for the whole transfer.
  const QByteArray url = address.trimmed().toUtf8();
  const QByteArray user = login.User.toUtf8();
  const QByteArray password = login.Password.toUtf8();
  CURL* c = h.Curl;
  api->easy_setopt(c, CURLOPT_URL, url.constData());
  api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  api->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  api->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  // Timeouts then work without signals.
  api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  api->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // With an empty user, no credentials are set, leaving those in the address or an anonymous
  // login.
  if (!login.User.isEmpty()) {
    api->easy_setopt(c, CURLOPT_USERNAME, user.constData());
    api->easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  }
  // Active mode: the server connects back to the address this end already uses.
  if (!login.Passive) api->easy_setopt(c, CURLOPT_FTPPORT, "-");
  // The transfer-info callback is only called when progress is switched on.
  api->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
  if (upload) {
    api->easy_setopt(c, CURLOPT_UPLOAD, 1L);
    api->easy_setopt(c, CURLOPT_READFUNCTION, Send);
    api->easy_setopt(c, CURLOPT_READDATA, &local);
    // A known size gives Progress a nonzero upload total.
    api->easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(local.Read->size()));
  } else {
    api->easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    api->easy_setopt(c, CURLOPT_WRITEDATA, &local);
    if (listing) api->easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
  }
  const CURLcode code = api->easy_perform(c);
  // Checked before the code: Send's abort yields CURLE_ABORTED_BY_CALLBACK, which would otherwise
  // read as Stopped instead of LocalFailed.
  if (local.Failed) return FtpOutcome::LocalFailed;
  switch (code) {
    case CURLE_OK: return FtpOutcome::Done;
    case CURLE_ABORTED_BY_CALLBACK: return FtpOutcome::Stopped;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_WEIRD_SERVER_REPLY:
      return FtpOutcome::ConnectFailed;
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
      return FtpOutcome::LocalFailed;
    default: return FtpOutcome::RemoteFailed;
  }
}

}  // namespace

FtpOutcome FtpDownload(const QString& address, const QString& localPath, const FtpLogin& login) {
  // A bad address is rejected before the local file is opened.
  if (!IsFtpAddress(address)) return FtpOutcome::BadAddress;
  // Written beside the target and renamed over it at the end.
  QSaveFile file(localPath);
  if (!file.open(QIODevice::WriteOnly)) return FtpOutcome::LocalFailed;
  Local local;
  local.Save = &file;
  const FtpOutcome outcome = Run(address, login, local, false, false);
  // cancelWriting discards the partial copy, so the target keeps its old content.
  if (outcome != FtpOutcome::Done) {
    file.cancelWriting();
    return outcome;
  }
  // The rename itself can still fail.
  return file.commit() ? FtpOutcome::Done : FtpOutcome::LocalFailed;
}

FtpOutcome FtpUpload(const QString& localPath, const QString& address, const FtpLogin& login) {
  if (!IsFtpAddress(address)) return FtpOutcome::BadAddress;
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) return FtpOutcome::LocalFailed;
  Local local;
  local.Read = &file;
  return Run(address, login, local, true, false);
}

FtpOutcome FtpList(const QString& address, const FtpLogin& login, QStringList& names) {
  Local local;
  const FtpOutcome outcome = Run(address, login, local, false, true);
  // Cleared after the transfer, so names is empty on every failure.
  names.clear();
  if (outcome != FtpOutcome::Done) return outcome;
  // trimmed drops the '\r' of CRLF lines, and blank lines are skipped.
  for (const QByteArray& line : local.Bytes.split('\n')) {
    const QString name = QString::fromUtf8(line).trimmed();
    if (!name.isEmpty()) names << name;
  }
  // Servers list in any order; scripts get the same one every time.
  names.sort();
  return outcome;
}

}  // namespace vesko
