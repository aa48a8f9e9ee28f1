// FTP transfers on libcurl, for the built-in FTP plug-in class: a download into a file, an
// upload from one, a folder listing. Only ftp:// and ftps:// addresses are spoken (passive mode
// unless switched off), nothing follows a server elsewhere, a stalled server times out, and a
// broken download leaves the local file as it was. The user and password go to the server only:
// what the outcome carries for reports never holds them.
#pragma once
#include <QString>
#include <QStringList>

namespace vesko {

struct FtpLogin {
  QString User;      // empty: the address's own, or anonymous
  QString Password;
  bool Passive = true;
};

enum class FtpOutcome {
  Done,
  BadAddress,     // not an ftp:// or ftps:// address
  ConnectFailed,  // no server, or the login was refused
  RemoteFailed,   // the server would not give or take the file
  LocalFailed,    // the local file could not be read or written
  Stopped,        // the script was stopped meanwhile
  NoLibrary,      // the transfer library cannot be opened
};

FtpOutcome FtpDownload(const QString& address, const QString& localPath, const FtpLogin& login);
FtpOutcome FtpUpload(const QString& localPath, const QString& address, const FtpLogin& login);
// The names in the folder at `address` (which ends with "/"), sorted.
FtpOutcome FtpList(const QString& address, const FtpLogin& login, QStringList& names);

}  // namespace vesko
