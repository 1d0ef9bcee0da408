/*
 * Sends REST requests while following redirects by hand, and converts date-times between local
 * wall-clock time and ISO 8601 text. For each redirect the next address is resolved against the
 * current one, and its origin is compared with that of the first request to decide whether
 * credentials stay in the request. The date functions are independent of the sending, and both
 * rely on the time zone of the process.
 */
#include "src/integrations/IntegracaoRest.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/rtl/SysUtils.h"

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
  // A bracketed IPv6 host contains colons without having a port, hence the bracket test. Under
  // https a bare host gets :443, so it equals the same host with that port written out.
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
  // Keeps the directory up to its last slash: base path /b/c?x=1 has lost its query, becomes /b/,
  // and location d then gives /b/d.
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
  // The client must hand back the 3xx reply itself, otherwise the credentials could not be removed
  // before the next request goes out.
  request.FollowRedirects = false;
  if (request.TimeoutMs <= 0) request.TimeoutMs = kRestTimeoutMs;
  const std::string origem = Origem(request.Url);
  vs::net::THttpClient client;
  for (int salto = 0;; ++salto) {
    vs::net::THttpResponse r = client.Send(request);
    const int s = r.StatusCode;
    const bool redireciona = s == 301 || s == 302 || s == 303 || s == 307 || s == 308;
    const std::string location = r.Header("Location");
    // salto counts the redirects already followed, so at most eleven requests are sent; the
    // eleventh reply is returned even if it redirects again.
    if (!redireciona || location.empty() || salto >= 10) return r;
    request.Url = Resolve(request.Url, location);
    // 307 and 308 pass by here and repeat the request with method and body unchanged.
    if (s == 303 || ((s == 301 || s == 302) && request.Method == "POST")) {
      request.Method = "GET";
      request.Body.clear();
    }
    // Compared with the first request's origin, not the previous hop's; once removed, the
    // credentials stay off even if a later redirect leads back.
    if (Origem(request.Url) != origem) TiraAutorizacao(request);
  }
}

std::string DataHoraISO8601Utc(TDateTime local) {
  int y, mo, d;
  DecodeDate(local, y, mo, d);
  const double frac = local.Value - std::floor(local.Value);
  long long ms = std::llround(frac * 86400000.0);
  // A fraction just below a full day can round up to 86400000, which would give hour 24, so it is
  // held at 23:59:59.999.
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
  // The milliseconds come from the local value, since the conversion works in whole seconds. At
  // UTC-3, 22:30 on the 10th is written as 01:30 on the 11th.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", u.tm_year + 1900, u.tm_mon + 1, u.tm_mday,
                u.tm_hour, u.tm_min, u.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace vs::integrations

namespace vs::integrations {

TDateTime ISO8601ParaLocal(const std::string& texto) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  size_t p = 0;
  // num and lit move p only on a match, so an optional part that is absent leaves the position for
  // the next test.
  auto num = [&](int digits, int& out) {
    if (p + digits > texto.size()) return false;
    out = 0;
    for (int k = 0; k < digits; ++k) {
      const char c = texto[p + k];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    p += digits;
    return true;
  };
  auto lit = [&](char c) {
    if (p < texto.size() && texto[p] == c) {
      ++p;
      return true;
    }
    return false;
  };
  bool ok = num(4, y) && lit('-') && num(2, mo) && lit('-') && num(2, d);
  if (ok && (lit('T') || lit(' '))) {
    ok = num(2, h) && lit(':') && num(2, mi);
    if (ok && lit(':')) ok = num(2, s);
    if (ok && lit('.')) {
      int digits = 0;
      ms = 0;
      while (p < texto.size() && texto[p] >= '0' && texto[p] <= '9') {
        // Only three digits count; further ones are skipped and fewer are scaled below: .5 gives
        // 500, .1234 gives 123.
        if (digits < 3) ms = ms * 10 + (texto[p] - '0');
        ++digits;
        ++p;
      }
      while (digits > 0 && digits < 3) {
        ms *= 10;
        ++digits;
      }
      ok = digits > 0;
    }
  }
  bool temZona = false;
  int offsetMin = 0;
  if (ok && p < texto.size()) {
    if (lit('Z')) {
      temZona = true;
    } else if (texto[p] == '+' || texto[p] == '-') {
      const int sinal = texto[p] == '-' ? -1 : 1;
      ++p;
      int oh = 0, om = 0;
      ok = num(2, oh);
      if (ok) {
        // The colon is optional, and so are the minutes: +03:00, +0300 and +03 all give 180.
        lit(':');
        if (p < texto.size()) ok = num(2, om);
      }
      temZona = true;
      offsetMin = sinal * (oh * 60 + om);
    }
    ok = ok && p == texto.size();
  }
  TDateTime local;
  if (!ok || !TryEncodeDate(y, mo, d, local) || h > 23 || mi > 59 || s > 59)
    throw EConvertError("'" + texto + "' is not a valid ISO 8601 date-time");
  if (!temZona) return EncodeDateTime(y, mo, d, h, mi, s, ms);
  std::tm u{};
  u.tm_year = y - 1900;
  u.tm_mon = mo - 1;
  u.tm_mday = d;
  u.tm_hour = h;
  u.tm_min = mi;
  u.tm_sec = s;
  // Local time is UTC plus the offset, so the offset is subtracted: 10:00 with -03:00 gives -180
  // minutes and 13:00 UTC.
  const std::time_t t = timegm(&u) - static_cast<std::time_t>(offsetMin) * 60;
  std::tm l{};
  localtime_r(&t, &l);
  return EncodeDateTime(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday, l.tm_hour, l.tm_min, l.tm_sec, ms);
}

}  // namespace vs::integrations
