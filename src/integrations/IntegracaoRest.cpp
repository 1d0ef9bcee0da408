#include "src/integrations/IntegracaoRest.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace vs::integrations {

namespace {

// "scheme://host:port" of an absolute URL, lower-cased, with the scheme's default port.
std::string Origem(const std::string& url) {
  const auto sep = url.find("://");
  if (sep == std::string::npos) return {};
  std::string scheme = url.substr(0, sep);
  const auto start = sep + 3;
  auto end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string hostPort = url.substr(start, end - start);
  if (auto at = hostPort.rfind('@'); at != std::string::npos) hostPort.erase(0, at + 1);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : hostPort) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (hostPort.find(':') == std::string::npos || (hostPort.front() == '[' && hostPort.back() == ']'))
    hostPort += scheme == "https" ? ":443" : ":80";
  return scheme + "://" + hostPort;
}

std::string Resolve(const std::string& base, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  const auto sep = base.find("://");
  if (sep == std::string::npos) return location;
  if (location.rfind("//", 0) == 0) return base.substr(0, sep + 1) + location;
  auto pathStart = base.find('/', sep + 3);
  const std::string root = pathStart == std::string::npos ? base : base.substr(0, pathStart);
  if (!location.empty() && location[0] == '/') return root + location;
  std::string dir = pathStart == std::string::npos ? "/" : base.substr(pathStart);
  if (auto q = dir.find_first_of("?#"); q != std::string::npos) dir.erase(q);
  dir.erase(dir.rfind('/') + 1);
  return root + dir + location;
}

void TiraAutorizacao(vs::net::THttpRequest& r) {
  r.UserName.clear();
  r.Password.clear();
  for (auto it = r.Headers.begin(); it != r.Headers.end();) {
    std::string n = it->first;
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "authorization" || n == "cookie" || n == "proxy-authorization") it = r.Headers.erase(it);
    else ++it;
  }
}

}  // namespace

vs::net::THttpResponse EnviaComRedirecionamento(vs::net::THttpRequest request) {
  request.FollowRedirects = false;
  if (request.TimeoutMs <= 0) request.TimeoutMs = kRestTimeoutMs;
  const std::string origem = Origem(request.Url);
  vs::net::THttpClient client;
  for (int salto = 0;; ++salto) {
    vs::net::THttpResponse r = client.Send(request);
    const int s = r.StatusCode;
    const bool redireciona = s == 301 || s == 302 || s == 303 || s == 307 || s == 308;
    const std::string location = r.Header("Location");
    if (!redireciona || location.empty() || salto >= 10) return r;
    request.Url = Resolve(request.Url, location);
    if (s == 303 || ((s == 301 || s == 302) && request.Method == "POST")) {
      request.Method = "GET";
      request.Body.clear();
    }
    if (Origem(request.Url) != origem) TiraAutorizacao(request);
  }
}

std::string DataHoraISO8601Utc(TDateTime local) {
  int y, mo, d;
  DecodeDate(local, y, mo, d);
  const double frac = local.Value - std::floor(local.Value);
  long long ms = std::llround(frac * 86400000.0);
  if (ms >= 86400000LL) ms = 86399999LL;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = static_cast<int>(ms / 3600000);
  tm.tm_min = static_cast<int>(ms / 60000 % 60);
  tm.tm_sec = static_cast<int>(ms / 1000 % 60);
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  std::tm u{};
  gmtime_r(&t, &u);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday,
                u.tm_hour, u.tm_min, u.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace vs::integrations
