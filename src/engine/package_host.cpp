// The installed package host, if any.
#include "engine/package_host.h"

namespace vesko {
namespace {
std::unique_ptr<PackageHost>& Installed() {
  static std::unique_ptr<PackageHost> host;
  return host;
}
}  // namespace

PackageHost* CurrentPackageHost() { return Installed().get(); }
void SetPackageHost(std::unique_ptr<PackageHost> host) { Installed() = std::move(host); }

}  // namespace vesko
