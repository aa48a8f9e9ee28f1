// The transfer library (libcurl), opened on the first transfer through the dynamic loader: a
// script that never downloads never pays for loading it. HTTP (network.cpp) and FTP
// (ftp_transfer.cpp) share the one table of functions and the one easy handle wrapper.
#pragma once
#include <curl/curl.h>
#include <QString>

namespace vesko {

struct CurlApi {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// Null when the library cannot be opened.
const CurlApi* Curl();

// One easy handle and its header list, released together.
struct CurlHandle {
  explicit CurlHandle(const CurlApi& api) : Api(api), Curl(api.easy_init()) {}
  ~CurlHandle() {
    Api.slist_free_all(Headers);
    if (Curl) Api.easy_cleanup(Curl);
  }
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;
  const CurlApi& Api;
  CURL* Curl;
  curl_slist* Headers = nullptr;
};

// The address as reports show it: without "user:password@".
QString ShownAddress(const QString& address);

}  // namespace vesko
