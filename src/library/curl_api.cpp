// Opening libcurl on first use.
#include "library/curl_api.h"

#include "platform/system_library.h"

namespace vesko {

// Initialized once, on the first call, under C++'s thread-safe initialization of local statics; a
// failed load is cached as null too, so later calls neither retry the load nor resolve again.
const CurlApi* Curl() {
  static const CurlApi* api = []() -> const CurlApi* {
    static const SystemLibrary library("libcurl.so.4");
    static CurlApi a;
    // The && chain stops at the first missing symbol, and a table with any null entry is never
    // handed out.
    const bool ok = library.Resolve(a.global_init, "curl_global_init") &&
                    library.Resolve(a.easy_init, "curl_easy_init") &&
                    library.Resolve(a.easy_setopt, "curl_easy_setopt") &&
                    library.Resolve(a.easy_perform, "curl_easy_perform") &&
                    library.Resolve(a.easy_getinfo, "curl_easy_getinfo") &&
                    library.Resolve(a.easy_strerror, "curl_easy_strerror") &&
                    library.Resolve(a.easy_cleanup, "curl_easy_cleanup") &&
                    library.Resolve(a.slist_append, "curl_slist_append") &&
                    library.Resolve(a.slist_free_all, "curl_slist_free_all");
    if (!ok) return nullptr;
    a.global_init(CURL_GLOBAL_DEFAULT);
    return &a;
  }();
  return api;
}

QString ShownAddress(const QString& address) {
  const qsizetype scheme = address.indexOf(QStringLiteral("://"));
  const qsizetype start = scheme < 0 ? 0 : scheme + 3;
  qsizetype end = address.indexOf(u'/', start);
  if (end < 0) end = address.size();
  const qsizetype at = address.lastIndexOf(u'@', end - 1);
  if (at < start) return address;
  return address.left(start) + address.mid(at + 1);
}

}  // namespace vesko
